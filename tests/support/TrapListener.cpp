/*
 * Records what reaches a loopback port, then sends a request of its own as a marker. Call listen()
 * first: url() and the probe need the port it obtains.
 */
#include "TrapListener.h"
#include "ScreenDriver.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>

TrapListener::TrapListener(Mode mode) : m_mode(mode)
{
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        // One signal may stand for several waiting connections, so the queue is drained.
        while (QTcpSocket* c = m_server.nextPendingConnection()) {
            ++m_connections;
            if (m_onConnection)
                m_onConnection();
            if (m_mode == Mode::Close) {
                c->close();
                c->deleteLater();
                continue;
            }
            QObject::connect(c, &QTcpSocket::readyRead, c, [this, c] { m_requests += c->readAll(); });
        }
    });
}

bool TrapListener::listen()
{
    // Port 0 lets the system pick a free one.
    return m_server.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0);
}

QString TrapListener::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.2:%1%2").arg(port()).arg(path);
}

bool TrapListener::probeArrives(ScreenDriver& d)
{
    if (!m_probe)
        m_probe = std::make_unique<QNetworkAccessManager>();
    m_probe->get(QNetworkRequest(QUrl(url(QStringLiteral("/probe")))));
    // Needs Mode::Read, since Close leaves m_requests empty.
    return d.waitFor([this] { return m_requests.contains("/probe"); });
}
