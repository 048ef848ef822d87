#include "devices/DataPacket.h"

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
    if (porta)
        connect(porta, &QIODevice::readyRead, this, &DataPacket::lerPorta);
}

QString DataPacket::StartString() const { return QString::fromLatin1(m_divisor.inicio()); }
void DataPacket::setStartString(const QString& s) { m_divisor.setInicio(s.toLatin1()); }
QString DataPacket::StopString() const { return QString::fromLatin1(m_divisor.fim()); }
void DataPacket::setStopString(const QString& s) { m_divisor.setFim(s.toLatin1()); }

void DataPacket::lerPorta()
{
    if (m_porta)
        processar(m_porta->readAll());
}

void DataPacket::processar(QByteArrayView dados)
{
    const QList<QByteArray> pacotes = m_divisor.processar(dados);
    for (const QByteArray& p : pacotes)
        emit Packet(QString::fromLatin1(p));
}

} // namespace zanto::devices
