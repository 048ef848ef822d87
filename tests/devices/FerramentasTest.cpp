// The tools as a technician runs them: the simulator on a pseudo-terminal read by the
// real port routines, and the decoder fed on standard input.
#include "LinhaTeste.h"

#include "devices/ConfiguracaoBalanca.h"
#include "devices/DataPacket.h"
#include "devices/Rotinas.h"
#include "devices/TBalanca.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QFile>
#include <QSet>

#include <memory>

using namespace zanto::devices;
using zanto::test::TestDb;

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
    // A stable character in front of an unreadable weight is no reading either.
    p.write("\\x02S012000\\r\n\\x02M01A000\\r\n\\x02S-99999\\r\nbad\\x4\n\\x02S000750\\r\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(3000));
    EXPECT_EQ(QString::fromLatin1(p.readAllStandardOutput()),
              QStringLiteral("12.0000\t1\t1\n12.0000\t0\t0\n12.0000\t0\t0\n0.7500\t1\t1\n"));
    EXPECT_TRUE(p.readAllStandardError().contains("line 4"));
    EXPECT_EQ(p.exitCode(), 1); // the bad line is reported, the others still decoded
}


// Starts a simulator and returns the first line it prints (its port or address).
QString iniciarSimulador(QProcess& sim, const QStringList& args)
{
    sim.start(ferramenta("zanto-devsim"), args);
    if (!sim.waitForStarted(3000) || !sim.waitForReadyRead(3000))
        return {};
    return QString::fromLocal8Bit(sim.readLine()).trimmed();
}

class Escuta : public ::testing::TestWithParam<TestDb::Backend>
{
};

// A station whose scale is on the network and whose tag reader and pH meter are serial:
// the tool loads it from the database and prints each kind of reading.
TEST_P(Escuta, ListenImprimeLeiturasDaEstacao)
{
    auto tdb = TestDb::create(GetParam());
    ZANTO_REQUIRE_DB(tdb);
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QFile roteiro(pasta.filePath(QStringLiteral("pesos.txt")));
    ASSERT_TRUE(roteiro.open(QIODevice::WriteOnly));
    roteiro.write("hold 12.5 60\n");
    roteiro.close();

    QProcess balanca, leitor, medidor;
    const QString endereco = iniciarSimulador(balanca, {QStringLiteral("scale"), QStringLiteral("--tcp"), QStringLiteral("0"),
                                                        QStringLiteral("--rate"), QStringLiteral("20"),
                                                        QStringLiteral("--script"), roteiro.fileName()});
    const QString portaLeitor = iniciarSimulador(leitor, {QStringLiteral("tag"), QStringLiteral("--pty"),
                                                          QStringLiteral("--start"), QStringLiteral("#"),
                                                          QStringLiteral("--codes"), QStringLiteral("R000000000000111"),
                                                          QStringLiteral("--interval"), QStringLiteral("100")});
    const QString portaPH = iniciarSimulador(medidor, {QStringLiteral("ph"), QStringLiteral("--pty"),
                                                       QStringLiteral("--values"), QStringLiteral("6.54"),
                                                       QStringLiteral("--interval"), QStringLiteral("100")});
    ASSERT_TRUE(endereco.startsWith(QStringLiteral("127.0.0.1:"))) << endereco.toStdString();
    ASSERT_TRUE(portaLeitor.startsWith(u'/')) << portaLeitor.toStdString();
    ASSERT_TRUE(portaPH.startsWith(u'/')) << portaPH.toStdString();

    {
        zanto::db::Database banco(QStringLiteral("Semente"));
        banco.attach(tdb->connection());
        zanto::test::inserir(banco, QStringLiteral("zanto_fis.empresa"), {{"codigo_empresa", 1}, {"razao_social", "Frigorífico"}});
        zanto::test::inserir(banco, QStringLiteral("zanto_pcp.parametro_balanca"),
                             {{"id_parametro_balanca", 1}, {"codigo_empresa", 1}, {"estacao", "BANCADA"},
                              {"terminal_sem_porta_serial", 0}, {"tipo_leitor", "S"}, {"porta_leitor", portaLeitor},
                              {"string_inicio_leitor", "#"}, {"bits_segundos_leitor", 9600}, {"bits_dados_leitor", 8},
                              {"bits_parada_leitor", 1}, {"paridade_leitor", "NENHUM"},
                              {"utiliza_leitor_ph", 1}, {"tipo_leitor_ph", "S"}, {"porta_leitor_ph", portaPH},
                              {"bits_segundos_leitor_ph", 9600}, {"bits_dados_leitor_ph", 8},
                              {"bits_parada_leitor_ph", 1}, {"paridade_leitor_ph", "NENHUM"},
                              {"posicao_inicio_medicao_ph", 1}, {"tamanho_medicao_ph", 4},
                              {"numero_decimais_medicao_ph", 2}});
        zanto::test::inserir(banco, QStringLiteral("zanto_pcp.parametro_balanca_item"),
                             {{"id_parametro_balanca_item", 7}, {"id_parametro_balanca", 1}, {"padrao", 1},
                              {"comunicacao", "I"}, {"ip", "127.0.0.1"}, {"ip_porta", endereco.section(u':', 1).toInt()},
                              {"inicio_string", 2}, {"fim_string", 13}, {"posicoes_estab", 2}, {"caracter_estab", "S"},
                              {"posicoes_peso", 3}, {"tamanho_string", 6}, {"numero_decimais", 3},
                              {"utiliza_estabilizacao_balanca", 1}});
    }

    // The password travels in the environment, never on the command line.
    auto url = tdb->url();
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    if (!url.password.isEmpty())
        ambiente.insert(QStringLiteral("PGPASSWORD"), url.password);
    url.password.clear();
    auto listen = [&](const QString& estacao) {
        auto ferramentaListen = std::make_unique<QProcess>();
        ferramentaListen->setProcessEnvironment(ambiente);
        ferramentaListen->start(ferramenta("zanto-devices"),
                                {QStringLiteral("listen"), QStringLiteral("--db"), url.redacted(), QStringLiteral("--station"),
                                 estacao, QStringLiteral("--company"), QStringLiteral("1"), QStringLiteral("--seconds"),
                                 QStringLiteral("2")});
        EXPECT_TRUE(ferramentaListen->waitForFinished(15000));
        return ferramentaListen;
    };

    const auto p = listen(QStringLiteral("BANCADA"));
    const QString erros = QString::fromLocal8Bit(p->readAllStandardError());
    EXPECT_EQ(p->exitCode(), 0) << erros.toStdString();
    const QStringList linhas = QString::fromLatin1(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QSet<QString> vistas(linhas.begin(), linhas.end());
    EXPECT_EQ(vistas, QSet<QString>({QStringLiteral("scale\t12.500\t1"), QStringLiteral("tag\tR000000000000111"),
                                     QStringLiteral("ph\t6.54")}))
        << linhas.join(u'|').toStdString() << erros.toStdString();

    // A station without parameters opens nothing and says so.
    const auto semParametros = listen(QStringLiteral("NINGUEM"));
    EXPECT_EQ(semParametros->exitCode(), 1);
    EXPECT_TRUE(semParametros->readAllStandardError().contains("NINGUEM"));
    EXPECT_TRUE(semParametros->readAllStandardOutput().isEmpty());

    // A password inside the URL is refused before connecting, and not echoed.
    {
        QProcess comSenha;
        comSenha.start(ferramenta("zanto-devices"),
                       {QStringLiteral("listen"), QStringLiteral("--db"), QStringLiteral("postgresql://zanto:s3cr3t-pw@127.0.0.1:1/erp"),
                        QStringLiteral("--station"), QStringLiteral("BANCADA"), QStringLiteral("--seconds"), QStringLiteral("1")});
        EXPECT_TRUE(comSenha.waitForFinished(15000));
        const QString erro = QString::fromLocal8Bit(comSenha.readAllStandardError());
        EXPECT_EQ(comSenha.exitCode(), 2);
        EXPECT_TRUE(erro.contains(QLatin1String("PGPASSWORD"))) << erro.toStdString();
        EXPECT_FALSE(erro.contains(QLatin1String("s3cr3t")));
    }

    for (QProcess* sim : {&balanca, &leitor, &medidor}) {
        sim->terminate();
        sim->waitForFinished(3000);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, Escuta, ZANTO_BACKENDS);

} // namespace
