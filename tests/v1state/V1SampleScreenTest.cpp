/*
 * Runs the program against the sample clinic and keeps what it showed and sent. `begin` opens the
 * clinic that `signInAndStart` needs: this signs in and marks the release note as read by calling
 * the clinic directly, then starts the program with the token already in storage. `bodies` reads
 * the recorded requests, and `end` closes the session.
 */
#include "V1SampleScreenTest.h"

#include "AppFixture.h"
#include "appStartup.h"
#include "framework/ToastCenter.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/storageHelper.h"
#include "modules/splash/SplashController.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using json::Json;

bool V1SampleScreenTest::begin()
{
    toasts.clear();
    before = nullptr;
    return openClinic();
}

QStringList V1SampleScreenTest::end()
{
    return closeClinic();
}

void V1SampleScreenTest::signInAndStart(int width)
{
    const SampleClinic::Account standard = clinic->sampleAccounts().value(1);
    StandInService::Request signIn;
    signIn.method = "POST";
    signIn.path = QStringLiteral("/zorvikHubPro/_api/auth/signIn");
    signIn.body = QByteArray::fromStdString(json::write(Json{{"countryCode", standard.countryCode.toStdString()},
        {"regContact", standard.regContact.toStdString()}, {"loginUserName", standard.userContact.toStdString()},
        {"loginPassword", standard.password.toStdString()}}));
    // `at` throws when the answer has no `data`, so the program is not started without a token.
    const Json answer = json::parse(clinic->handle(signIn).body);
    StorageHelper::write(QStringLiteral("token"), answer.at("data"));
    StandInService::Request note;
    note.method = "POST";
    note.path = v1Api + QStringLiteral("custom/releaseNote");
    note.headers = {{"Authorization", "Bearer " + QByteArray::fromStdString(answer.at("data").get<std::string>())}};
    note.body = QByteArray::fromStdString(json::write(Json{{"softVersion", SplashController::installedVersion().version.toStdString()}}));
    QCOMPARE(clinic->handle(note).status, 200);
    commonUtils::prepareBaseUrls();
    d = std::make_unique<ScreenDriver>([](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
    QVERIFY(d->isRunning());
    // "1024x700" is split at the x into 1024 and 700; a missing or unreadable part becomes 0.
    const QByteArray size = qgetenv("QUELVO_SHOT_SIZE");
    if (!size.isEmpty())
        d->window()->resize(size.split('x').value(0).toInt(), size.split('x').value(1).toInt());
    else
        d->window()->resize(width, 860);
    // Connected once the driver exists, so a toast shown while it was being built is not
    // collected.
    connect(&d->host().toasts(), &ToastCenter::shown, this,
        [this](int, const QString& text, const QString&) { toasts << text; });
    QVERIFY(reach(QStringLiteral("/dashboard/home-page"), 20000));
}

// A body without `useModel` counts as having an empty one, so it is returned only when no model is
// asked for.
QList<Json> V1SampleScreenTest::bodies(const QString& path, const QString& model) const
{
    QList<Json> out;
    for (const auto& r : service->requests(v1Api + path)) {
        const Json b = r.json();
        if (model.isEmpty() || b.value("useModel", std::string()) == model.toStdString())
            out.append(b);
    }
    return out;
}

// The counter runs on for as long as the test object lives, so file names do not repeat: with the
// prefix "rx", the third picture, named "cabin", of a window 1280 wide becomes
// rx03-1280-cabin.png.
void V1SampleScreenTest::snap(const QString& name)
{
    const QString folder = qEnvironmentVariable("QUELVO_SHOTS");
    if (folder.isEmpty() || !d->window())
        return;
    d->settle();
    QTest::qWait(500);
    QDir().mkpath(folder);
    d->window()->grabWindow().save(QStringLiteral("%1/%2%3-%4-%5.png")
            .arg(folder, shotPrefix)
            .arg(++m_shot, 2, 10, QLatin1Char('0'))
            .arg(d->window()->width())
            .arg(name));
}
