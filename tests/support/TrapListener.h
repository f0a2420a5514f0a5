#pragma once
// A listener on 127.0.0.2, the address that pictures in hostile clinic texts
// point at: any connection to it is something the client fetched that it
// must not. It counts the connections and, unless told to close them at
// once, keeps what was sent on them. A probe sent after the screen showed
// tells a test when any fetch of the client would have arrived.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <memory>

class ScreenDriver;

class TrapListener {
public:
    enum class Mode { Read, Close };

    explicit TrapListener(Mode mode = Mode::Read);

    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.2:<port><path>"
    QString url(const QString& path) const;

    int connections() const { return m_connections; }
    const QByteArray& requests() const { return m_requests; }
    // Called on each connection, before it is read or closed.
    void onConnection(std::function<void()> f) { m_onConnection = std::move(f); }

    // Asks for "/probe" and waits (on `d`) until it arrives, after any
    // fetch the client started before.
    bool probeArrives(ScreenDriver& d);

private:
    Mode m_mode;
    QTcpServer m_server;
    int m_connections = 0;
    QByteArray m_requests;
    std::function<void()> m_onConnection;
    // Last, so that the probe's replies go before the server they talk to.
    std::unique_ptr<QNetworkAccessManager> m_probe;
};
