/*
 * Runs the program against a sample clinic answered by a local HTTP service and drives it through
 * sign-in. openClinic has to come first, since it points the settings at the service before
 * startProgram creates the driver that the other steps use. Requests pass through `before` and
 * then the clinic, and closeClinic takes everything down, also after an opening that failed
 * halfway.
 */
#include "ClinicSession.h"

#include "appStartup.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/storageHelper.h"

#include <QQuickItem>

bool ClinicSession::openClinic()
{
    dir = std::make_unique<QTemporaryDir>();
    if (!fixture::openStorage(*dir))
        return false;
    service = std::make_unique<StandInService>();
    clinic = std::make_unique<SampleClinic>();
    service->setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
        if (before)
            if (std::optional<StandInService::Answer> a = before(r))
                return a;
        try {
            return clinic->handle(r);
        } catch (const std::exception& e) {
            // Logged here so that the failing path and body are known, then passed on to the
            // service.
            qWarning("sample clinic failed on %s %s: %s", qPrintable(r.path), r.body.constData(), e.what());
            throw;
        }
    });
    if (!service->start())
        return false;
    AppSettings settings = AppSettings::current();
    // The address is read only after the service has started.
    settings.serviceHost = service->baseUrl().toString();
    AppSettings::override(settings);
    return true;
}

QStringList ClinicSession::closeClinic()
{
    // Copied before the driver that holds them is destroyed; the program then goes before the
    // clinic and the service it talks to.
    const QStringList warnings = d ? d->warnings() : QStringList();
    d.reset();
    clinic.reset();
    service.reset();
    AppSettings::reset();
    StorageHelper::close();
    dir.reset();
    return warnings;
}

void ClinicSession::startProgram()
{
    d = std::make_unique<ScreenDriver>([](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
}

bool ClinicSession::signIn(const SampleClinic::Account& account, const QString& home)
{
    if (!reach(QStringLiteral("/walkthrough")))
        return false;
    d->open(QStringLiteral("/login"));
    return d->waitForItem(QStringLiteral("loginView")) && typeFresh(QStringLiteral("login-phone-field"), account.regContact)
        && typeFresh(QStringLiteral("loginUserName"), account.userContact)
        && typeFresh(QStringLiteral("loginPassword"), account.password) && d->click(QStringLiteral("signInButton"))
        && reach(home, 20000);
}

bool ClinicSession::reach(const QString& location, int timeoutMs)
{
    return d->waitFor([&] { return route() == location; }, timeoutMs);
}

bool ClinicSession::typeFresh(const QString& name, const QString& text)
{
    QQuickItem* item = d->waitForItem(name);
    if (!item)
        return false;
    item->setProperty("text", QString());
    return d->type(name, text);
}
