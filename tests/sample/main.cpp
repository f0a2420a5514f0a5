// quelvo-sample-service [--hostile TRAP-PORT] [port]: serves the sample
// clinic on 127.0.0.1 (port 8750 by default, the client's default service
// host), so that a person can try the client on this machine. A test tool:
// the data are samples, kept in memory until the program ends. With
// --hostile, every text of every answer comes in hostile variants in turn
// (markup, pictures at http://127.0.0.2:TRAP-PORT/, very long text, control
// characters, deeply nested rich text), for trying the client's defences.
#include "SampleClinic.h"
#include "StandInService.h"
#include "lockedFiles/appSettings.h"

#include <QCoreApplication>
#include <QTextStream>

#include <optional>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const auto portNumber = [&](const QString& arg) -> std::optional<quint16> {
        bool isNumber = false;
        const uint value = arg.toUInt(&isNumber);
        // 0 takes any free port; the line below names the one taken.
        if (!isNumber || value > 65535) {
            err << "quelvo-sample-service: not a port number: " << arg << Qt::endl;
            return std::nullopt;
        }
        return quint16(value);
    };
    quint16 port = 8750;
    std::optional<quint16> trapPort;
    QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == QLatin1String("--hostile")) {
        trapPort = portNumber(args[1]);
        if (!trapPort)
            return 2;
        args = args.mid(2);
    }
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(u'-'))) {
        err << "usage: quelvo-sample-service [--hostile TRAP-PORT] [port]   (default 8750, 0 for any free one)"
            << Qt::endl;
        return 2;
    }
    if (args.size() == 1) {
        const std::optional<quint16> value = portNumber(args[0]);
        if (!value)
            return 2;
        port = *value;
    }

    std::unique_ptr<SampleClinic> clinic;
    try {
        clinic = std::make_unique<SampleClinic>();
    } catch (const std::exception& e) {
        err << "quelvo-sample-service: a sample answer cannot be read: " << e.what() << Qt::endl;
        return 1;
    }

    if (trapPort)
        clinic->setHostile(*trapPort);

    StandInService service;
    if (!service.start(port)) {
        err << "quelvo-sample-service: cannot listen on 127.0.0.1:" << port << " (is the port in use?)" << Qt::endl;
        return 1;
    }
    // One line per request: method, path and status. Bodies and headers carry
    // passwords and tokens, so they are never printed; the stand-in's own
    // record of requests is dropped at once so that it does not grow.
    service.setHandler([&](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
        const StandInService::Answer answer = clinic->handle(r);
        service.clearRequests();
        out << r.method << ' ' << r.path << " -> " << answer.status << Qt::endl;
        return answer;
    });
    // Printing the one-time code is the point of a local sample: it stands in
    // for the WhatsApp message that a real service sends, and the person has
    // to type it into the client.
    QObject::connect(clinic.get(), &SampleClinic::oneTimeCodeIssued, &app,
        [&](const QString& purpose, const QString& contact, const QString& code) {
            out << "  one-time code for " << purpose << " of " << contact << ": " << code << Qt::endl;
        });

    out << "Quelvo sample service on " << service.baseUrl().toString()
        << " (sample data in memory, for trying the client on this machine)" << Qt::endl;
    const AppSettings& s = AppSettings::current();
    out << "Before sign-in, under " << s.v2Segment << "/_api/: " << SampleClinic::preSignInPaths().join(", ")
        << Qt::endl;
    out << "Signed in, under the token's edition (" << s.v2Segment << "/_api/ or " << s.v1Segment << "/_api/):"
        << Qt::endl;
    for (const QString& line : SampleClinic::signedInPaths())
        out << "  " << line << Qt::endl;
    out << "Sample sign-ins (Master Contact with India +91, User Contact, Password):" << Qt::endl;
    for (const SampleClinic::Account& a : clinic->sampleAccounts()) {
        out << "  " << a.clinicName << (a.isV2 ? " (professional)" : " (standard)") << ": " << a.regContact
            << ", " << a.userContact << ", " << a.password << Qt::endl;
    }
    out << "Sign-up and password-reset codes are printed here as they are issued." << Qt::endl;
    if (trapPort)
        out << "Hostile mode: every answer's text comes in hostile variants; pictures point at http://127.0.0.2:"
            << *trapPort << "/" << Qt::endl;
    return app.exec();
}
