#include "V1ScreenTest.h"

#include "AppFixture.h"
#include "appStartup.h"
#include "framework/ToastCenter.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/storageHelper.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using json::Json;

bool V1ScreenTest::begin()
{
    toasts.clear();
    answers.clear();
    dir = std::make_unique<QTemporaryDir>();
    if (!fixture::openStorage(*dir))
        return false;
    v1 = std::make_unique<V1StandIn>();
    // No notice opens over the screens under test at a moment a timer sets:
    // on a loaded machine it would take the clicks meant for the screen.
    v1->ordinaryDay();
    return v1->start();
}

// The order matters: the warnings are copied before their driver goes, the program is dropped
// before the service it talks to, and the storage is closed before its temporary folder is
// deleted. `d` is null when the program was not started.
QStringList V1ScreenTest::end()
{
    const QStringList warnings = d ? d->warnings() : QStringList();
    d.reset();
    v1.reset();
    AppSettings::reset();
    StorageHelper::close();
    dir.reset();
    return warnings;
}

void V1ScreenTest::signInAndStart(const Fallback& fallback)
{
    v1->signIn();
    // `fallback` is captured by copy, because the handler outlives this call. The handler does not
    // look at `v1->failure`; a failing answer for these tests goes into `answers`.
    v1->service.setHandler([this, fallback](const StandInService::Request& r) -> std::optional<Answer> {
        if (r.path.contains(QStringLiteral("/_media/"))) {
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QByteArray png;
            QBuffer out(&png);
            out.open(QIODevice::WriteOnly);
            picture.save(&out, "PNG");
            return Answer::text(png, 200, "image/png");
        }
        const QString proApi = QStringLiteral("/zorvikHubPro/_api/");
        QString path;
        if (r.path.startsWith(v1Api))
            path = r.path.mid(v1Api.size());
        else if (r.path.startsWith(proApi))
            path = r.path.mid(proApi.size());
        else
            return std::nullopt;
        Json body = Json::object();
        // A body that is not JSON is treated as an empty object, so the request can still be
        // answered by its path.
        try {
            body = r.json();
        } catch (const std::exception&) {
        }
        const QString model = json::toQString(body.value("useModel", std::string()));
        // For a "common/getOne" of BusinessInfo the keys tried are "common/getOne BusinessInfo",
        // then "common/getOne", then the start-up answer. An entry for the bare path therefore
        // covers AdminStaff too.
        if (auto it = answers.constFind(path + u' ' + model); it != answers.constEnd())
            return (*it)(body);
        if (auto it = answers.constFind(path); it != answers.constEnd())
            return (*it)(body);
        if (path == QLatin1String("general/getSoftwareVersion"))
            return Answer::json(v1->version);
        if (path == QLatin1String("common/getMultipleAll"))
            return Answer::json(v1->lists);
        if (path == QLatin1String("custom/releaseNote"))
            return Answer::json(v1->releaseNote);
        if (path == QLatin1String("custom/dashboardData"))
            return Answer::json(Json{{"message", "Dashboard"},
                {"data", {{"allPatients", 10}, {"allPayments", 0}, {"allWaiting", 0}, {"visitGraph", Json::array()}}}});
        if (path == QLatin1String("common/getOne") && model == QLatin1String("AdminStaff"))
            return Answer::json(v1->staff);
        if (path == QLatin1String("common/getOne") && model == QLatin1String("BusinessInfo"))
            return Answer::json(v1->business);
        return fallback ? fallback(path, model, body) : std::nullopt;
    });
    startProgram();
}

void V1ScreenTest::startProgram()
{
    d = std::make_unique<ScreenDriver>([](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
    QVERIFY(d->isRunning());
    connect(&d->host().toasts(), &ToastCenter::shown, this,
        [this](int, const QString& text, const QString&) { toasts << text; });
    QVERIFY(reach(QStringLiteral("/dashboard/home-page"), 20000));
}

QString V1ScreenTest::route() const
{
    return d->router().currentRoute();
}

bool V1ScreenTest::reach(const QString& location, int timeoutMs)
{
    return d->waitFor([&] { return route() == location; }, timeoutMs);
}

// Requests under the v2 prefix count as well, because `V1StandIn::requests` accepts both.
QList<Json> V1ScreenTest::bodies(const QString& path, const QString& model) const
{
    QList<Json> out;
    for (const auto& r : v1->requests(path)) {
        const Json b = r.json();
        if (model.isEmpty() || b.value("useModel", std::string()) == model.toStdString())
            out.append(b);
    }
    return out;
}

QList<Json> V1ScreenTest::listBodies(const QString& model) const
{
    QList<Json> out;
    for (const Json& b : bodies(QStringLiteral("common/getAll"), model))
        if (b.contains("usePage"))
            out.append(b);
    return out;
}

// `body` must be an object: `key()` throws on the items of an array.
QStringList V1ScreenTest::keysOf(const Json& body)
{
    QStringList out;
    for (auto it = body.begin(); it != body.end(); ++it)
        out << QString::fromStdString(it.key());
    return out;
}

// The OK button is awaited even for a cancel, as the sign that the dialog is open. False means it
// did not appear in time or the click failed.
bool V1ScreenTest::confirm(bool ok)
{
    if (!d->waitFor([&] { return d->item(QStringLiteral("confirmOkButton")) != nullptr; }))
        return false;
    return d->click(ok ? QStringLiteral("confirmOkButton") : QStringLiteral("confirmCancelButton"));
}
