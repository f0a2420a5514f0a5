#pragma once
// The first screen of every run, and the screen through which the initial
// data are loaded again whenever the day marker is stale: it applies the
// stored theme, resets the shared state, asks the service for the software
// version, then sends the user to the app update, the walkthrough, or, after
// the initial load of the token's generation, that generation's home.
#include "dataModels/master_version.h"
#include "lockedFiles/appStateRecords.h"
#include "framework/Controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

class GlobalStateController;

class SplashController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
    Q_PROPERTY(bool showReload READ showReload NOTIFY showReloadChanged)
public:
    explicit SplashController(QObject* parent = nullptr);

    // While true the view offers "Reload Application".
    bool showReload() const { return m_showReload; }
    GlobalStateController* globalState() const;

    // "Reload Application": replaces the splash by the walkthrough.
    Q_INVOKABLE void reloadApplication();

    // The version request and everything that follows it (up to the home
    // route's timer).
    QCoro::Task<> checkMyVersion();

    // The installed application's version information.
    static AppVersionInfo installedVersion();
    // Compares two version texts part by part as numbers ("2.0.10" is newer
    // than "2.0.9", "2.1" equals "2.1.0"): below 0 when `a` is older, 0 when
    // equal, above 0 when newer; nothing when either is not made of numbers.
    static std::optional<int> compareVersions(const QString& a, const QString& b);
    // Only an installed build older than the service's is sent to the app
    // update, and only when the service forces it.
    static bool _isForceUpdateRequired(const MasterVersion& version, const AppVersionInfo& installed);

signals:
    void showReloadChanged();

protected:
    void onReady() override;

private:
    void setShowReload(bool value);
    void _initializeApp();
    void _resetGlobalState();
    QCoro::Task<> _handleVersionCheck(MasterVersion version, AppVersionInfo installed);
    QCoro::Task<> _proceedWithNormalFlow(MasterVersion version);
    void _handleWarningMessages(const MasterVersion& version);
    QCoro::Task<> _handleLoggedInUser();
    QCoro::Task<> _navigateToHome(QString route);

    bool m_showReload = false;
    QPointer<GlobalStateController> m_globalState;
};
