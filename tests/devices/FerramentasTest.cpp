// The tools as a technician runs them: the simulator on a pseudo-terminal read by the
// real port routines, and the decoder fed on standard input.
#include "devices/ConfiguracaoBalanca.h"
#include "devices/DataPacket.h"
#include "devices/Rotinas.h"
#include "devices/TBalanca.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>

using namespace zanto::devices;

namespace {

QString ferramenta(const char* nome)
{
    return QCoreApplication::applicationDirPath() + u'/' + QLatin1String(nome);
}

TEST(Ferramentas, BalancaSimuladaPesadaPeloPipelineSerial)
{
    QProcess sim;
    sim.start(ferramenta("zanto-devsim"),
              {QStringLiteral("scale"), QStringLiteral("--pty"), QStringLiteral("--rate"), QStringLiteral("100"),
               QStringLiteral("--interactive")});
    ASSERT_TRUE(sim.waitForStarted(3000));
    ASSERT_TRUE(sim.waitForReadyRead(3000));
    const QString caminho = QString::fromLocal8Bit(sim.readLine()).trimmed();
    ASSERT_TRUE(caminho.startsWith(u'/')) << caminho.toStdString();
    sim.write("hold 12.5 60\n");

    // The scale's settings as a station would have them: STX start (2), CR stop (13), both kept.
    TParametrizacaoPeriferico p;
    p.PortaComunicacao = caminho;
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    p.CaracterInicio = 2;
    p.CaracterFim = 13;
    p.PosicoesInicioEstab = 2;
    p.CaracterEstab = QStringLiteral("S");
    p.PosicoesInicioPeso = 3;
    p.TamanhoString = 6;
    p.NumeroDecimais = 3;
    QSerialPort porta;
    ASSERT_TRUE(Rotinas::abrirPortaBalanca(&porta, p));
    DataPacket pacote;
    pacote.setComPort(&porta);
    ConfiguracaoBalanca::configurarPacoteBalanca(pacote, p);
    TBalanca balanca;
    balanca.setSeparadorDecimal(u'.');
    ConfiguracaoBalanca::configurarObjBalanca(balanca, p);
    QObject::connect(&pacote, &DataPacket::Packet, [&](const QString& t) { balanca.processarString(t); });

    QSignalSpy spy(&pacote, &DataPacket::Packet);
    for (int i = 0; i < 50 && !(balanca.PesoEstavel() && balanca.Peso() == 12.5); ++i)
        spy.wait(200);
    EXPECT_DOUBLE_EQ(balanca.Peso(), 12.5);
    EXPECT_TRUE(balanca.PesoEstavel());

    // The device vanishes: the port reports it, nothing crashes.
    sim.closeWriteChannel();
    EXPECT_TRUE(sim.waitForFinished(3000));
    spy.wait(300);
    Rotinas::fecharPorta(&porta);
}

TEST(Ferramentas, DecodeImprimeUmaLinhaPorQuadro)
{
    QProcess p;
    p.start(ferramenta("zanto-devices"),
            {QStringLiteral("decode"), QStringLiteral("--pos-estab"), QStringLiteral("2"), QStringLiteral("--char-estab"),
             QStringLiteral("S"), QStringLiteral("--pos-peso"), QStringLiteral("3"), QStringLiteral("--tam-peso"),
             QStringLiteral("6"), QStringLiteral("--decimais"), QStringLiteral("3"), QStringLiteral("--estabilizacao"),
             QStringLiteral("1"), QStringLiteral("--decimal-separator"), QStringLiteral(".")});
    ASSERT_TRUE(p.waitForStarted(3000));
    p.write("\\x02S012000\\r\n\\x02M01A000\\r\nbad\\x4\n\\x02S000750\\r\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(3000));
    EXPECT_EQ(QString::fromLatin1(p.readAllStandardOutput()),
              QStringLiteral("12.0000\t1\t1\n12.0000\t0\t1\n0.7500\t1\t1\n"));
    EXPECT_TRUE(p.readAllStandardError().contains("line 3"));
    EXPECT_EQ(p.exitCode(), 1); // the bad line is reported, the others still decoded
}

} // namespace
