#pragma once
#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVector>
#include <memory>

namespace zanto::test {

// A raw printer on the loopback: every job is one connection; the bytes of each, in order.
class LoopbackPrinter {
public:
    LoopbackPrinter() { m_server.listen(QHostAddress::LocalHost, 0); }
    QString port() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    // The jobs that arrived; connections wait in the listen backlog until taken here.
    QVector<QByteArray> jobs()
    {
        QVector<QByteArray> out;
        while (m_server.hasPendingConnections() || m_server.waitForNewConnection(200)) {
            std::unique_ptr<QTcpSocket> s(m_server.nextPendingConnection());
            if (!s) break;
            QByteArray data;
            for (;;) {
                data += s->readAll();
                if (s->state() != QAbstractSocket::ConnectedState) break;
                if (!s->waitForReadyRead(5000)) break;
            }
            data += s->readAll();
            out << data;
        }
        return out;
    }

private:
    QTcpServer m_server;
};

} // namespace zanto::test
