#pragma once
#include "devices/DivisorPacotes.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QIODevice>

namespace zanto::devices {

// Packet splitter attached to a port: reads what arrives and emits one Packet per
// complete packet, bytes widened to text one for one (Latin-1).
class DataPacket : public QObject
{
    Q_OBJECT
public:
    explicit DataPacket(QObject* parent = nullptr);

    QIODevice* ComPort() const { return m_porta; }
    // Attaches to the port (or detaches with nullptr); pending bytes are dropped, and so are
    // they whenever the port closes or, for a socket, the connection drops.
    void setComPort(QIODevice* porta);

    QString StartString() const;
    void setStartString(const QString& s);
    QString StopString() const;
    void setStopString(const QString& s);
    bool IncludeStrings() const { return m_divisor.incluirStrings(); }
    void setIncludeStrings(bool v) { m_divisor.setIncluirStrings(v); }
    void setLimite(qsizetype bytes) { m_divisor.setLimite(bytes); }

    // Feeds bytes as if they had arrived on the port.
    void processar(QByteArrayView dados);
    void limpar() { m_divisor.limpar(); }
    // Bytes held waiting for the end of a packet.
    qsizetype pendente() const { return m_divisor.pendente(); }

signals:
    void Packet(const QString& texto);

private:
    void lerPorta();

    DivisorPacotes m_divisor;
    QPointer<QIODevice> m_porta;
};

} // namespace zanto::devices
