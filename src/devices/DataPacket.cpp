#include "devices/DataPacket.h"

#include <QAbstractSocket>
#include <QIODevice>

namespace zanto::devices {

DataPacket::DataPacket(QObject* parent)
    : QObject(parent)
{
}

void DataPacket::setComPort(QIODevice* porta)
{
    if (m_porta)
        disconnect(m_porta, nullptr, this, nullptr);
    m_porta = porta;
    m_divisor.limpar();
    if (!porta)
        return;
    connect(porta, &QIODevice::readyRead, this, &DataPacket::lerPorta);
    // A fragment left when the device goes away would be glued to the first frame after it
    // comes back: closing (serial or socket) and a dropped connection both discard it.
    connect(porta, &QIODevice::aboutToClose, this, &DataPacket::limpar);
    if (auto* socket = qobject_cast<QAbstractSocket*>(porta))
        connect(socket, &QAbstractSocket::disconnected, this, [this] {
            lerPorta(); // complete frames that arrived with the close still count
            limpar();
        });
}

QString DataPacket::StartString() const { return QString::fromLatin1(m_divisor.inicio()); }
void DataPacket::setStartString(const QString& s) { m_divisor.setInicio(s.toLatin1()); }
QString DataPacket::StopString() const { return QString::fromLatin1(m_divisor.fim()); }
void DataPacket::setStopString(const QString& s) { m_divisor.setFim(s.toLatin1()); }

void DataPacket::lerPorta()
{
    // A socket this side aborted is already closed when it says it disconnected: nothing to read.
    if (m_porta && m_porta->isOpen())
        processar(m_porta->readAll());
}

void DataPacket::processar(QByteArrayView dados)
{
    const QList<QByteArray> pacotes = m_divisor.processar(dados);
    for (const QByteArray& p : pacotes)
        emit Packet(QString::fromLatin1(p));
}

} // namespace zanto::devices
