#pragma once
// The waiting page on the way back to the splash: opened after a failed
// request, a local log-out or a stale day marker, it shows what is going on
// and after a short wait (longer after a network time-out) replaces the
// whole navigation with "/splash", which checks the version and loads the
// initial data again.
// Opened over a screen (argument "overScreen" true: a request failed there)
// it waits for the user instead: back to that screen as it was left, typed
// input included, or the reload through the splash.
#include "framework/Controller.h"

#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class NetworkIssueController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
    Q_PROPERTY(QString poweredBy READ poweredBy NOTIFY poweredByChanged)
    Q_PROPERTY(bool isNetworkIssue READ isNetworkIssue NOTIFY isNetworkIssueChanged)
    Q_PROPERTY(bool overScreen READ overScreen NOTIFY overScreenChanged)
public:
    // The waits before the splash opens, with and without a network issue.
    static constexpr int networkIssueWaitMs = 4000;
    static constexpr int gettingReadyWaitMs = 2000;

    explicit NetworkIssueController(QObject* parent = nullptr);

    QString poweredBy() const { return m_poweredBy; }
    bool isNetworkIssue() const { return m_isNetworkIssue; }
    bool overScreen() const { return m_overScreen; }

    // Over a screen: back to it, or the reload through the splash.
    Q_INVOKABLE void backToScreen();
    Q_INVOKABLE void reloadApplication();

    // What the route's arguments say: without arguments false; with
    // arguments their "isNetworkIssue", true when it is missing or empty.
    static bool networkIssueFrom(const QVariantMap& arguments);

signals:
    void poweredByChanged();
    void isNetworkIssueChanged();
    void overScreenChanged();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    QString m_poweredBy;
    bool m_isNetworkIssue = false;
    bool m_overScreen = false;
    QTimer m_leave;
};
