#include "support/TestDb.h"
#include "db/Database.h"
#include "simulators/DemoStation.h"
#include "support/OwnPgServer.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace zanto;
using zanto::test::TestDb;

namespace {

db::Param num(const char* n, double v) { return db::Param(QString::fromLatin1(n), db::FieldType::Float, v); }

// One station process of the shift; started again when it dies.
struct Estacao {
    QString nome;
    QStringList args;
    QProcessEnvironment ambiente;
    std::unique_ptr<QProcess> processo;
    QStringList pesadas;
    QString saidaErro;
    int mortes = 0;
    int codigo = -1;
    bool terminou = false;

    void iniciar()
    {
        processo = std::make_unique<QProcess>();
        processo->setProcessEnvironment(ambiente);
        QObject::connect(processo.get(), &QProcess::readyReadStandardOutput, [this] {
            while (processo->canReadLine()) {
                const QString l = QString::fromUtf8(processo->readLine()).trimmed();
                if (l.startsWith(QLatin1String("PESADA "))) pesadas << l.mid(7);
            }
        });
        QObject::connect(processo.get(), &QProcess::readyReadStandardError, [this] { saidaErro += QString::fromUtf8(processo->readAllStandardError()); });
        processo->start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("shift_station")), args);
    }
    // Called while waiting: a station killed in a confirmation starts again without the kill.
    void acompanhar()
    {
        if (terminou || !processo || processo->state() != QProcess::NotRunning) return;
        if (processo->exitStatus() == QProcess::CrashExit && mortes < 2) {
            ++mortes;
            const int i = args.indexOf(QStringLiteral("--kill-after"));
            if (i >= 0) args.remove(i, 2);
            iniciar();
            return;
        }
        terminou = true;
        codigo = processo->exitStatus() == QProcess::NormalExit ? processo->exitCode() : -1;
    }
};

// A demo plant on a database of the test's own, on a connection name of its own so that two plants
// live in one process: the first opening of the demo line with its halves made.
struct Planta {
    std::unique_ptr<TestDb> tdb;
    std::unique_ptr<db::Database> base;
    double abertura = 0;
    QDate dia;
    QList<simulators::DemoStation::Half> metades;
    QString url;
    QString usuario, senha;

    bool preparar(TestDb::Backend b, int carcacas, const QString& nome)
    {
        erp::registerRoutines();
        tdb = TestDb::createSeeded(b, carcacas);
        if (!tdb) return false;
        QString conexao = tdb->connection();
        if (b == TestDb::Backend::Sqlite) {
            // The embedded database gives rights only to a login its verifier accepted.
            db::Database dono(nome + QStringLiteral("_dono"));
            dono.attach(conexao);
            erp::ReferenceDatabase::addUser(dono, QStringLiteral("TESTE"), TestDb::demoPassword(), {});
            conexao = tdb->openAnother(QStringLiteral("TESTE"), TestDb::demoPassword());
            usuario = QStringLiteral("TESTE");
            senha = TestDb::demoPassword();
        }
        base = std::make_unique<db::Database>(nome);
        base->attach(conexao);
        const QString u = base->session().user.toUpper();
        // The station user: every right, both companies, a weighing operator of the tendal lines.
        tdb->native(QStringLiteral("DELETE FROM zanto.usuario_empresa WHERE username = '%1'").arg(u));
        tdb->native(QStringLiteral("DELETE FROM zanto_pcp.usuario_linha_producao WHERE username = '%1'").arg(u));
        // A login's row keeps its password.
        tdb->native(QStringLiteral("INSERT INTO zanto.usuario (username, ativo, no_insert, no_update, no_delete) SELECT '%1', 1, 0, 0, 0 FROM dual "
                                   "WHERE NOT EXISTS (SELECT 1 FROM zanto.usuario WHERE username = '%1')").arg(u));
        tdb->native(QStringLiteral("UPDATE zanto.usuario SET ativo = 1, no_insert = 0, no_update = 0, no_delete = 0 WHERE username = '%1'").arg(u));
        for (int emp : {1, 2})
            tdb->native(QStringLiteral("INSERT INTO zanto.usuario_empresa (username, codigo_empresa) VALUES ('%1', %2)").arg(u).arg(emp));
        tdb->native(QStringLiteral("INSERT INTO zanto_pcp.usuario_linha_producao (id_linha_producao, username) "
                                   "SELECT id_linha_producao, '%1' FROM zanto_pcp.linha_producao WHERE tipo_processo = 'T'").arg(u));
        const QList<simulators::DemoStation::Opening> aberturas = simulators::DemoStation::prepareOpenings(1, nome);
        if (aberturas.isEmpty()) return false;
        abertura = aberturas.first().id;
        dia = aberturas.first().day;
        simulators::DemoStation::prepareOpening(abertura, nome);
        metades = simulators::DemoStation::halvesOfOpening(abertura, nome);
        url = tdb->url().toString();
        return true;
    }

    QProcessEnvironment ambiente() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("SHIFT_DB_URL"), url);
        e.insert(QStringLiteral("SHIFT_DAY"), dia.toString(Qt::ISODate));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return e;
    }

    QStringList args(const QString& terminal, const QString& parte) const
    {
        QStringList a = {QStringLiteral("--opening"), QString::number(qint64(abertura)), QStringLiteral("--terminal"), terminal,
                         QStringLiteral("--part"), parte};
        if (!usuario.isEmpty()) a << QStringLiteral("--user") << usuario << QStringLiteral("--password") << senha;
        return a;
    }

    // Every half of the opening weighed once, with its own weight and pH and its three quarters.
    void conferir(const char* nome)
    {
        SCOPED_TRACE(nome);
        int certas = 0;
        for (const auto& m : metades) {
            QSqlQuery q = base->exec(QStringLiteral("SELECT peso_liquido, tara, valor_ph FROM zanto_pec.historico_abertura_camara_item "
                                                    "WHERE id_hist_abertura_camara_item = :i"),
                                     {num("i", m.idItem)});
            ASSERT_TRUE(q.next());
            const double liquido = q.value(0).toDouble(), tara = q.value(1).toDouble(), ph = q.value(2).toDouble();
            q.finish();
            const int vivos = base->selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.quarteio WHERE id_registro_abate = :r "
                                                               "AND banda = :b AND data_estorno IS NULL"),
                                                {num("r", double(m.idRegistroAbate)), num("b", m.banda)}).toInt();
            const int todos = base->selectValue(QStringLiteral("SELECT count(*) FROM zanto_pcp.quarteio WHERE id_registro_abate = :r AND banda = :b"),
                                                {num("r", double(m.idRegistroAbate)), num("b", m.banda)}).toInt();
            const bool ok = std::abs(liquido + tara - m.simulated.weightKg) < 0.0011 && std::abs(ph - m.simulated.ph) < 0.0051 && vivos == 3
                            && todos == 3;
            EXPECT_TRUE(ok) << m.loteSeqBanda.toStdString() << ": weight " << liquido + tara << " of " << m.simulated.weightKg << ", pH "
                            << ph << " of " << m.simulated.ph << ", " << vivos << "/" << todos << " quarters";
            if (ok) ++certas;
        }
        EXPECT_EQ(certas, metades.size());
    }
};

// One shift, three stations: two on PostgreSQL sharing one chamber (one reads the pH from its
// meter, the other types it), one on the embedded database. Faults on the way: bad readings, a
// tag of another chamber, a scale link drop with a half hanging, the server stopped and started,
// and a station on each database killed in the middle of a confirmation and started again.
TEST(ShiftRunTest, ThreeStationsWeighAShiftThroughFaults)
{
    test::OwnPgServer servidor;
    if (servidor.url().isEmpty()) {
        if (TestDb::postgresRequired()) FAIL() << "cannot start a PostgreSQL server of the test's own: " << servidor.error().toStdString();
        GTEST_SKIP() << "cannot start a PostgreSQL server of the test's own";
    }
    qputenv("ClientName", "TESTE");
    const QByteArray compartilhado = qgetenv("ZANTO_TEST_PG_URL");
    qputenv("ZANTO_TEST_PG_URL", servidor.url().toUtf8());
    Planta pg;
    const bool pgPronta = pg.preparar(TestDb::Backend::Postgres, 100, QStringLiteral("zt_turno_pg"));
    qputenv("ZANTO_TEST_PG_URL", compartilhado);
    ASSERT_TRUE(pgPronta);
    ASSERT_EQ(pg.metades.size(), 200);
    Planta sq;
    ASSERT_TRUE(sq.preparar(TestDb::Backend::Sqlite, 50, QStringLiteral("zt_turno_sqlite")));
    ASSERT_EQ(sq.metades.size(), 100);

    Estacao a, b, c;
    a.nome = QStringLiteral("A");
    b.nome = QStringLiteral("B");
    c.nome = QStringLiteral("C");
    a.ambiente = b.ambiente = pg.ambiente();
    c.ambiente = sq.ambiente();
    a.args = pg.args(QStringLiteral("ESTACAO_A"), QStringLiteral("0/2")) << QStringLiteral("--faults");
    b.args = pg.args(QStringLiteral("ESTACAO_B"), QStringLiteral("1/2")) << QStringLiteral("--typed-ph") << QStringLiteral("--kill-after")
                                                                           << QStringLiteral("15");
    c.args = sq.args(QStringLiteral("ESTACAO_C"), QStringLiteral("0/1")) << QStringLiteral("--faults") << QStringLiteral("--kill-after")
                                                                           << QStringLiteral("20");
    a.iniciar();
    b.iniciar();
    c.iniciar();

    bool parado = false, voltou = false;
    QElapsedTimer foraDoAr;
    const bool fim = QTest::qWaitFor(
        [&] {
            for (Estacao* e : {&a, &b, &c}) e->acompanhar();
            // The server goes away for a few seconds in the middle of the shift.
            if (!parado && a.pesadas.size() >= 20) {
                parado = servidor.halt();
                foraDoAr.start();
            }
            if (parado && !voltou && foraDoAr.elapsed() > 3000) voltou = servidor.resume();
            return a.terminou && b.terminou && c.terminou;
        },
        480000);
    for (Estacao* e : {&a, &b, &c})
        if (e->processo && e->processo->state() != QProcess::NotRunning) {
            e->processo->kill();
            e->processo->waitForFinished();
        }
    if (parado && !voltou) voltou = servidor.resume();
    ASSERT_TRUE(fim) << "stations still running after 8 minutes";
    EXPECT_TRUE(parado);
    EXPECT_TRUE(voltou);
    for (Estacao* e : {&a, &b, &c}) EXPECT_EQ(e->codigo, 0) << qPrintable(e->nome + QLatin1Char('\n') + e->saidaErro.right(3000));
    EXPECT_EQ(b.mortes, 1) << qPrintable(b.saidaErro.right(2000));
    EXPECT_EQ(c.mortes, 1) << qPrintable(c.saidaErro.right(2000));
    // The faults happened, and were refused.
    for (Estacao* e : {&a, &c}) {
        EXPECT_TRUE(e->saidaErro.contains(QStringLiteral("Leitura de PH inválida"))) << qPrintable(e->saidaErro.right(2000));
        EXPECT_TRUE(e->saidaErro.contains(QStringLiteral("Registro Abate não localizado"))) << qPrintable(e->saidaErro.right(2000));
        EXPECT_TRUE(e->saidaErro.contains(QStringLiteral("PRÓXIMA ETIQUETA lida com a meia anterior pendurada"))) << qPrintable(e->saidaErro.right(2000));
        EXPECT_FALSE(e->saidaErro.contains(QStringLiteral("ERRO"))) << qPrintable(e->saidaErro.right(2000));
    }

    // The server's session of this process went away with the server: back first.
    try {
        pg.base->selectValue(QStringLiteral("SELECT 1 FROM dual"));
    } catch (const std::exception&) {
        ASSERT_TRUE(pg.base->reconnect());
    }
    pg.conferir("PostgreSQL");
    sq.conferir("SQLite");
    // The embedded files survived a station killed inside its transaction.
    for (const QString& esquema : {QStringLiteral("main"), QStringLiteral("zanto_pec"), QStringLiteral("zanto_pcp")}) {
        QSqlQuery q(sq.base->sql());
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA %1.integrity_check").arg(esquema)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("ok")) << esquema.toStdString();
    }
}

} // namespace
