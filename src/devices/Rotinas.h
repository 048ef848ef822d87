#pragma once
#include "devices/TParametrizacaoPeriferico.h"

#include <QChar>
#include <QString>
#include <QStringList>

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
// How long the network scale may take to connect before it is reported as unavailable.
inline constexpr int PrazoConexaoBalancaMs = 600;
// Checks the network scale's connection without waiting: returns at once and later calls
// `concluido(true)` when the client connects, or shows the port-unavailable warning (address:port)
// and calls `concluido(false)` when the connection fails or `prazoMs` pass first. An already
// connected client is reported at once, before returning. Called exactly once, never after the
// client is destroyed. Returns the pending check (a child of the client; nullptr when already
// reported): deleting it cancels the check, without warning or call.
QObject* verificarConexaoBalanca(QTcpSocket* cliente, std::function<void(bool conectado)> concluido = {},
                             int prazoMs = PrazoConexaoBalancaMs);
// Opens the port on `nome` and returns the first text it sends within about 124 ms.
QString testarPortaSerial(QSerialPort* porta, const QString& nome);
// Looks for the scale on the port's current name, then COM1..COM20, skipping the devices of
// the station's serial readers (readerDevices), open or not.
void detectarPortaSerialBalanca(TParametrizacaoPeriferico parametro, QSerialPort* porta);
// The devices (NomeDispositivo::serialIdentity of the resolved names) of the serial tag reader
// and pH meter the record configures (TipoLeitor / TipoLeitorPH "S"). A pH meter sends readings
// as a scale does: the scale must never take one of these ports.
QStringList readerDevices(const TParametrizacaoPeriferico& parametro);
// True when the port name opens one of readerDevices.
bool isReaderDevice(const TParametrizacaoPeriferico& parametro, const QString& nome);
// Stores the found scale port in the station's item through the hook below.
void gravarPortaSerialBalanca(TParametrizacaoPeriferico parametro, const QString& nome);

// Store of a detected scale port: (item key, port name). Installed by the database layer;
// without it a found port is used but not remembered.
using GravadorPortaSerial = std::function<void(double idParametroBalancaItem, const QString& porta)>;
void definirGravadorPortaSerial(GravadorPortaSerial gravador);

// The user's work folder + "TARVENIX/", created on demand readable by its owner only, with
// its trailing separator.
QString pastaTrabalho();
// pH value of a meter packet; 0 when the field does not convert (the technician's tool shows it
// raw). Screens that store the value use parsePhReading, which tells a failed conversion apart.
double extrairMedicaoPH(const TParametrizacaoPeriferico& parametro, const QString& texto);
double extrairMedicaoPH(const TParametrizacaoPeriferico& parametro, const QString& texto, QChar separadorDecimal);
// The same cut and conversion; no value when the field is empty or does not convert, so that a
// damaged packet is refused instead of being stored as pH 0.
std::optional<double> parsePhReading(const TParametrizacaoPeriferico& parametro, const QString& texto);
std::optional<double> parsePhReading(const TParametrizacaoPeriferico& parametro, const QString& texto,
                                     QChar separadorDecimal);
// "Leitura de PH inválida: " followed by the packet text: the refusal of such a packet.
QString invalidPhReadingMessage(const QString& texto);
QString somenteDigitos(const QString& texto);

// "Porta de Comunicação parametrizada "<nome>" não existe ou está indisponível."
QString mensagemPortaIndisponivel(const QString& nome);
QString mensagemBalancaNaoLocalizada();

} // namespace Rotinas
} // namespace zanto::devices
