#pragma once
// The state of the network as a list of connection results, newest report
// first: "wifi", "ethernet", "mobile", "bluetooth", "none", or "other" when
// the platform cannot tell. Uses the platform's network information; loads
// it at the first question or subscription, never at construction.
#include <QObject>
#include <QStringList>

class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityMonitor(QObject* parent = nullptr);

    // The current state.
    QStringList checkConnectivity();
    // Starts reporting changes through connectivityChanged; false when the
    // platform offers no network information.
    bool subscribe();

signals:
    void connectivityChanged(const QStringList& results);

private:
    bool load();
    bool m_loaded = false;
    bool m_available = false;
    bool m_subscribed = false;
};
