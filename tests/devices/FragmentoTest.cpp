// A partial frame left in a splitter when its port closes or its connection drops must not be
// glued to the first frame after the device is opened again.
#include "devices/DataPacket.h"
#include "devices/Rotinas.h"
#include "devices/TParametrizacaoPeriferico.h"
#include "platform/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <QSerialPort>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace zanto::devices;
using zanto::platform::PseudoTerminal;

namespace {

// Stop string only: without a start string a fragment cannot be told from the next frame.
void somenteFim(DataPacket& pacote)
{
    pacote.setStopString(QStringLiteral("\r"));
    pacote.setIncludeStrings(true);
}

TEST(FragmentoDescartado, PortaSerialFechadaEReaberta)
{
    QTemporaryDir dir;
    qputenv("XDG_CACHE_HOME", dir.path().toLocal8Bit()); // PORT.INI goes to a scratch folder
    PseudoTerminal pty;
    ASSERT_TRUE(pty.abrir()) << pty.erro().toStdString();
    TParametrizacaoPeriferico p;
    p.PortaComunicacao = pty.caminhoEscravo();
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    QSerialPort porta;
    ASSERT_TRUE(Rotinas::abrirPortaBalanca(&porta, p));
    DataPacket pacote;
    somenteFim(pacote);
    pacote.setComPort(&porta);
    QSignalSpy spy(&pacote, &DataPacket::Packet);

    pty.escrever("S 01");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pacote.pendente() > 0; }, 5000));
    // Reopening runs through the routine, which closes the port first; the splitter stays attached.
    ASSERT_TRUE(Rotinas::abrirPortaBalanca(&porta, p));
    EXPECT_EQ(pacote.pendente(), 0);
    pty.escrever("S 012500\r");
    ASSERT_TRUE(spy.wait(5000));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("S 012500\r"));
    Rotinas::fecharPorta(&porta);
    qunsetenv("XDG_CACHE_HOME");
}

TEST(FragmentoDescartado, ConexaoDeRedeCaiEVolta)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    QTcpSocket cliente;
    DataPacket pacote;
    somenteFim(pacote);
    pacote.setComPort(&cliente);
    QSignalSpy spy(&pacote, &DataPacket::Packet);

    cliente.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
    ASSERT_TRUE(servidor.waitForNewConnection(5000));
    QTcpSocket* lado = servidor.nextPendingConnection();
    lado->write("S 01");
    lado->flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pacote.pendente() > 0; }, 5000));
    lado->disconnectFromHost(); // the scale goes away mid-frame
    ASSERT_TRUE(QTest::qWaitFor([&] { return cliente.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(pacote.pendente(), 0);

    cliente.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
    ASSERT_TRUE(servidor.waitForNewConnection(5000));
    QTcpSocket* novo = servidor.nextPendingConnection();
    novo->write("S 012500\r");
    novo->flush();
    ASSERT_TRUE(spy.wait(5000));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("S 012500\r"));
}

} // namespace
