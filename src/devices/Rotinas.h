#pragma once
#include "devices/TParametrizacaoPeriferico.h"

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

class QObject;
class QSerialPort;
class QTcpSocket;

namespace zanto::devices {

class DataPacket;

// Device-port routines shared by the screens. Failures are shown through the
// installed Notificador and reported as false; nothing here throws.
namespace Rotinas {

// Opens the scale on a serial port or a TCP client. True only when a serial port opened;
// a TCP client connects in the background (see verificarConexaoBalanca).
bool abrirPortaBalanca(QObject* porta, TParametrizacaoPeriferico parametro);
bool abrirPortaLeitor(QSerialPort* porta, DataPacket* pacote, TParametrizacaoPeriferico parametro);
bool abrirPortaLeitorPH(QSerialPort* porta, DataPacket* pacote, TParametrizacaoPeriferico parametro);
// Closes a serial port (storing its settings in PORT.INI first) or a TCP client.
void fecharPorta(QObject* porta);
// Stores a serial port's settings into pasta + arquivo (blank folder: the work folder).
void gravarConfiguracaoPorta(QObject* porta, const QString& pasta, const QString& arquivo);
// True when the port can be opened exclusively right now.
bool portaSerialExiste(const QString& nome);
// Waits for the network scale's connection, letting events run; warns when it is not up.
bool verificarConexaoBalanca(QTcpSocket* cliente);
// Opens the port on `nome` and returns the first text it sends within about 124 ms.
QString testarPortaSerial(QSerialPort* porta, const QString& nome);
// Looks for the scale on the port's current name, then COM1..COM20.
void detectarPortaSerialBalanca(TParametrizacaoPeriferico parametro, QSerialPort* porta);
// Stores the found scale port in the station's item through the hook below.
void gravarPortaSerialBalanca(TParametrizacaoPeriferico parametro, const QString& nome);

// Store of a detected scale port: (item key, port name). Installed by the database layer;
// without it a found port is used but not remembered.
using GravadorPortaSerial = std::function<void(double idParametroBalancaItem, const QString& porta)>;
void definirGravadorPortaSerial(GravadorPortaSerial gravador);

// The user's work folder + "TARVENIX/", created on demand readable by its owner only, with
// its trailing separator.
QString pastaTrabalho();
// pH value of a meter packet; 0 when the field does not convert.
double extrairMedicaoPH(const TParametrizacaoPeriferico& parametro, const QString& texto);
double extrairMedicaoPH(const TParametrizacaoPeriferico& parametro, const QString& texto, QChar separadorDecimal);
// The pH of a meter packet; none when the field does not convert (the station refuses it).
std::optional<double> lerMedicaoPH(const TParametrizacaoPeriferico& parametro, const QString& texto);
std::optional<double> lerMedicaoPH(const TParametrizacaoPeriferico& parametro, const QString& texto, QChar separadorDecimal);
// "Leitura de PH inválida: " + the packet.
QString mensagemLeituraPHInvalida(const QString& texto);
QString somenteDigitos(const QString& texto);

// "Porta de Comunicação parametrizada "<nome>" não existe ou está indisponível."
QString mensagemPortaIndisponivel(const QString& nome);
QString mensagemBalancaNaoLocalizada();

} // namespace Rotinas
} // namespace zanto::devices
