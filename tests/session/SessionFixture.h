#pragma once
// The client's session pieces against the stand-in service, in the real shell:
// containers in a temporary folder, the settings pointed at the stand-in,
// the app-wide state registered, and a tiny route table with the routes the
// session code opens.
#include "ScreenDriver.h"
#include "StandInService.h"
#include "TaskRunner.h"
#include "dynamicFiles/globalStateController.h"
#include "json/Json.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

class SessionFixture {
public:
    // The route every case starts on.
    static inline const QString home = QStringLiteral("/home-screen");

    bool start();
    void stop();
    // Back to a clean slate: no toasts, no scripts, empty containers, an open
    // session, the route `home`.
    void reset();

    ScreenDriver& driver() { return *m_driver; }
    StandInService& service() { return m_service; }
    GlobalStateController& state() { return *m_state; }
    ToastCenter& toasts() { return m_driver->host().toasts(); }
    Router& router() { return m_driver->router(); }

    // An unsigned token with these claims (the client does not check signatures).
    static QString makeToken(const json::Json& claims);
    // Stores a token of the given edition ("absent": no isV2 claim) and
    // prepares the base addresses from it.
    QString signIn(std::optional<bool> isV2 = true, qint64 issuedAt = QDateTime::currentSecsSinceEpoch());

    // The path on the stand-in of an edition's data address.
    static QString apiPath(bool isV2, const QString& path);

private:
    QTemporaryDir m_dir;
    StandInService m_service;
    std::unique_ptr<ScreenDriver> m_driver;
    GlobalStateController* m_state = nullptr;
};
