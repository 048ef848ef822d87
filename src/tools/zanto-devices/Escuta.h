#pragma once
#include "devices/DataPacket.h"
#include "devices/TBalanca.h"
#include "devices/TParametrizacaoPeriferico.h"

#include <QObject>
#include <QSerialPort>
#include <QStringList>
#include <QTcpSocket>

class QTextStream;

// Opens a station's scale, tag reader and pH meter as the carcass entry form does and
// prints each reading as a line: "scale<TAB>GROSS<TAB>STABLE", "tag<TAB>CODE", "ph<TAB>VALUE".
class Escuta : public QObject
{
    Q_OBJECT
public:
    Escuta(const zanto::devices::TParametrizacaoPeriferico& parametro, QTextStream& saida);
    ~Escuta() override;

    // Opens what the record configures; returns what opened, one description per device.
    QStringList abrir();
    // 0 = no limit.
    void setLimite(long linhas) { m_limite = linhas; }

signals:
    void limiteAtingido();

private:
    QString abrirBalanca();
    void imprimir(const QString& linha);

    zanto::devices::TParametrizacaoPeriferico m_p;
    QTextStream& m_saida;
    long m_limite = 0;
    long m_linhas = 0;
    QSerialPort m_portaBalanca;
    QTcpSocket m_clienteBalanca;
    QSerialPort m_portaLeitor;
    QSerialPort m_portaPH;
    zanto::devices::DataPacket m_pacoteBalanca;
    zanto::devices::DataPacket m_pacoteLeitor;
    zanto::devices::DataPacket m_pacotePH;
    zanto::devices::TBalanca m_balanca;
};
