// zanto-client started as a station starts it: the embedded database created on first use,
// the login, the session's role enabled with the station's role password, the module loaded.
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QSysInfo>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

namespace {

struct Start {
    int exitCode = -1;
    QString out, err;
};

// Ready needs devices that answer: the demo's simulators do.
Start startClient(const QTemporaryDir& dir, const QString& rolePassword, const QString& password,
                  const QStringList& mode = {QStringLiteral("--check"), QStringLiteral("--demo")})
{
    const QString station = dir.filePath(QStringLiteral("estacao.ini"));
    {
        QSettings s(station, QSettings::IniFormat);
        s.setValue(QStringLiteral("database/role_password"), rolePassword);
        s.setValue(QStringLiteral("demo/password"), QStringLiteral("demo-senha"));
    }
    QFile pw(dir.filePath(QStringLiteral("senha")));
    EXPECT_TRUE(pw.open(QIODevice::WriteOnly));
    pw.write(password.toUtf8() + "\n");
    pw.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The embedded database goes under the user's data folder: a fresh one per start.
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    QStringList args{QStringLiteral("--settings"), station, QStringLiteral("--user"), QStringLiteral("zanto"), QStringLiteral("--password-file"),
                     pw.fileName()};
    p.start(QStringLiteral(ZANTO_BIN_DIR "/zanto-client"), args + mode);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Any printable role password starts the station; none of its characters reach the statement.
TEST(ClientStart, AnyRolePasswordStartsTheStation)
{
    const QString passwords[] = {
        QStringLiteral("7K2Q9ZR4M1X8C3V6B5N0L2J4H6G8F"), // a digit first, as the generator may give
        QStringLiteral("-.-"),
        QStringLiteral("com espaços e acentuação"),
        QStringLiteral("a'b''c"),
        QStringLiteral("x\" OR \"1"),
        QStringLiteral("1; SET ROLE NONE; --"),
        QStringLiteral(":senha"),
    };
    for (const QString& role : passwords) {
        QTemporaryDir dir;
        const Start s = startClient(dir, role, QStringLiteral("demo-senha"));
        EXPECT_EQ(s.exitCode, 0) << role.toStdString() << ": " << s.err.toStdString();
        EXPECT_TRUE(s.out.contains(QLatin1String("ready"))) << role.toStdString();
    }
}

// A wrong login fails the start with a message, and the password is not in it.
TEST(ClientStart, WrongPasswordIsRefusedWithoutEchoingIt)
{
    QTemporaryDir dir;
    const Start s = startClient(dir, QStringLiteral("9ROLE"), QStringLiteral("errada-Xq7"));
    EXPECT_EQ(s.exitCode, 1);
    EXPECT_FALSE(s.err.trimmed().isEmpty());
    EXPECT_FALSE(s.err.contains(QLatin1String("errada-Xq7")));
    EXPECT_FALSE(s.out.contains(QLatin1String("ready")));
}

// The sheets without a window: one PDF per kind for the demo line and day; bad input exits 1
// with one line.
TEST(ClientStart, PrintsTheSheetsOfALineAndDayToPdf)
{
    QTemporaryDir dir;
    const QString dia = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const struct { const char* tipo; const char* titulo; } casos[] = {
        {"collection", "Mapa de Registro de pH em Meia Carcaça"}, {"filled", "TOTAL NA CÂMARA:"}, {"checking", "Checagem do PH das Carcaças"}};
    for (const auto& c : casos) {
        const QString out = dir.filePath(QString::fromLatin1(c.tipo) + QStringLiteral(".pdf"));
        const Start s = startClient(dir, QStringLiteral("9ROLE"), QStringLiteral("demo-senha"),
                                    {QStringLiteral("--print-sheet"), QString::fromLatin1(c.tipo), QStringLiteral("--line"), QStringLiteral("1"),
                                     QStringLiteral("--date"), dia, QStringLiteral("--out"), out});
        ASSERT_EQ(s.exitCode, 0) << c.tipo << ": " << s.err.toStdString();
        QProcess t;
        t.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
        ASSERT_TRUE(t.waitForFinished(30000));
        const QString texto = QString::fromUtf8(t.readAllStandardOutput());
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo))) << c.tipo << ": " << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Câmara 11"))) << c.tipo;
    }
    const QStringList ruins[] = {
        {QStringLiteral("--print-sheet"), QStringLiteral("other"), QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"), dia,
         QStringLiteral("--out"), dir.filePath(QStringLiteral("x.pdf"))},
        {QStringLiteral("--print-sheet"), QStringLiteral("filled"), QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"),
         QStringLiteral("31/02/2026"), QStringLiteral("--out"), dir.filePath(QStringLiteral("x.pdf"))},
        {QStringLiteral("--print-sheet"), QStringLiteral("filled"), QStringLiteral("--line"), QStringLiteral("999"), QStringLiteral("--date"), dia,
         QStringLiteral("--out"), dir.filePath(QStringLiteral("x.pdf"))},
        {QStringLiteral("--print-sheet"), QStringLiteral("filled"), QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"), dia,
         QStringLiteral("--out"), dir.filePath(QStringLiteral("no/such/folder/x.pdf"))}};
    for (const QStringList& args : ruins) {
        const Start s = startClient(dir, QStringLiteral("9ROLE"), QStringLiteral("demo-senha"), args);
        EXPECT_EQ(s.exitCode, 1) << args.join(QLatin1Char(' ')).toStdString();
        // Qt's own warnings may precede it.
        const QStringList linhas = s.err.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^zanto-client: .+")));
        EXPECT_EQ(linhas.size(), 1) << s.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.pdf"))));
}

// A program of the build run with the given environment changes (an empty value removes the
// variable); up to two minutes.
Start run(const QString& program, const QStringList& args, const QMap<QString, QString>& env)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = env.cbegin(); it != env.cend(); ++it) {
        if (it.value().isEmpty()) e.remove(it.key());
        else e.insert(it.key(), it.value());
    }
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(ZANTO_BIN_DIR "/") + program, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QStringList linhasDoCliente(const QString& saida)
{
    // Qt's own warnings may come with them.
    return saida.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^zanto-client: .+")));
}

QString textoPdf(const QString& arquivo)
{
    QProcess t;
    t.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!t.waitForFinished(30000)) return {};
    return QString::fromUtf8(t.readAllStandardOutput());
}

// The station file of an archive run (the role password the seeds store) and a password file.
QString estacao(const QTemporaryDir& dir)
{
    const QString station = dir.filePath(QStringLiteral("estacao.ini"));
    QSettings s(station, QSettings::IniFormat);
    s.setValue(QStringLiteral("database/role_password"), QStringLiteral("9ROLE"));
    return station;
}

QString senha(const QTemporaryDir& dir, const char* texto)
{
    QFile pw(dir.filePath(QStringLiteral("senha")));
    EXPECT_TRUE(pw.open(QIODevice::WriteOnly));
    pw.write(QByteArray(texto) + '\n');
    return pw.fileName();
}

// A day's archive from a timer: no display, no platform chosen, the login checked. Every line
// with openings that day gets its filled pH map, collection sheet and checking report, named by
// line, date and report; a line without openings gets nothing, and the run says what it wrote.
TEST(ClientStart, PrintsADaysArchiveWithoutAScreen)
{
    QTemporaryDir dir;
    const QString station = estacao(dir);
    QFile pw(senha(dir, "senha-do-arquivo"));
    QFile errada(dir.filePath(QStringLiteral("errada")));
    ASSERT_TRUE(errada.open(QIODevice::WriteOnly));
    errada.write("outra-Xq7\n");
    errada.close();
    const QMap<QString, QString> env{{QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data"))},
                                     {QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache"))},
                                     {QStringLiteral("ZANTO_STATION_FILE"), station},
                                     {QStringLiteral("QT_QPA_PLATFORM"), QString()},
                                     {QStringLiteral("DISPLAY"), QString()},
                                     {QStringLiteral("WAYLAND_DISPLAY"), QString()}};
    // The embedded demo database of a fixed slaughter day; its previous day is worked.
    Start s = run(QStringLiteral("zanto-db"), {QStringLiteral("create")}, env);
    ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();
    s = run(QStringLiteral("zanto-db"),
            {QStringLiteral("seed"), QStringLiteral("--demo"), QStringLiteral("--carcasses"), QStringLiteral("2"), QStringLiteral("--date"),
             QStringLiteral("2026-12-15"), QStringLiteral("--password-file"), pw.fileName(), QStringLiteral("--station"), QStringLiteral("TESTE")},
            env);
    ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();

    const QString pasta = dir.filePath(QStringLiteral("arquivo/dezembro"));
    const QStringList login{QStringLiteral("--user"), QStringLiteral("zanto"), QStringLiteral("--password-file"), pw.fileName()};
    s = run(QStringLiteral("zanto-client"), QStringList{QStringLiteral("--print-day"), QStringLiteral("14/12/2026"), QStringLiteral("--out"), pasta} + login, env);
    ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();
    const QStringList esperados{QStringLiteral("line-1-abate-bovinos_2026-12-14_checking.pdf"), QStringLiteral("line-1-abate-bovinos_2026-12-14_collection.pdf"),
                                QStringLiteral("line-1-abate-bovinos_2026-12-14_filled.pdf")};
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), esperados);
    const QStringList linhas = linhasDoCliente(s.out);
    for (const QString& f : esperados)
        EXPECT_EQ(linhas.filter(QStringLiteral("written ") + QDir(pasta).filePath(f)).size(), 1) << s.out.toStdString();
    EXPECT_EQ(linhas.filter(QRegularExpression(QStringLiteral("line 3 \\(Abate Filial\\): no chamber openings on 14/12/2026, nothing written"))).size(), 1)
        << s.out.toStdString();
    EXPECT_TRUE(linhas.last().contains(QStringLiteral("3 files written for 14/12/2026"))) << s.out.toStdString();

    const QString mapa = textoPdf(QDir(pasta).filePath(esperados[2]));
    EXPECT_TRUE(mapa.contains(QStringLiteral("TOTAL NA CÂMARA:"))) << mapa.toStdString();
    EXPECT_TRUE(mapa.contains(QStringLiteral("Câmara 11")) && mapa.contains(QStringLiteral("Câmara 12")));
    EXPECT_TRUE(mapa.contains(QStringLiteral("6,41")));
    const QString coleta = textoPdf(QDir(pasta).filePath(esperados[1]));
    EXPECT_TRUE(coleta.contains(QStringLiteral("TOTAL DE CARCAÇAS:"))) << coleta.toStdString();
    EXPECT_FALSE(coleta.contains(QStringLiteral("6,41")));
    const QString checagem = textoPdf(QDir(pasta).filePath(esperados[0]));
    EXPECT_TRUE(checagem.contains(QStringLiteral("Checagem do PH das Carcaças"))) << checagem.toStdString();
    EXPECT_TRUE(checagem.contains(QStringLiteral("Número de Carcaças Reprovadas:")));

    // A day without openings writes nothing and says so.
    s = run(QStringLiteral("zanto-client"), QStringList{QStringLiteral("--print-day"), QStringLiteral("01/12/2026"), QStringLiteral("--out"), pasta} + login, env);
    EXPECT_EQ(s.exitCode, 0) << s.err.toStdString();
    EXPECT_TRUE(linhasDoCliente(s.out).last().contains(QStringLiteral("nothing written: no line has chamber openings on 01/12/2026"))) << s.out.toStdString();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), esperados);

    // Bad input: one line, a non-zero exit, nothing written.
    QFile arquivoComum(dir.filePath(QStringLiteral("um-arquivo")));
    ASSERT_TRUE(arquivoComum.open(QIODevice::WriteOnly));
    arquivoComum.close();
    const QString outra = dir.filePath(QStringLiteral("outra"));
    const struct {
        const char* caso;
        QStringList args;
    } ruins[] = {
        {"impossible date", QStringList{QStringLiteral("--print-day"), QStringLiteral("31/02/2026"), QStringLiteral("--out"), outra} + login},
        {"ISO date", QStringList{QStringLiteral("--print-day"), QStringLiteral("2026-12-14"), QStringLiteral("--out"), outra} + login},
        {"no date", QStringList{QStringLiteral("--out"), outra} + login + QStringList{QStringLiteral("--print-day")}},
        {"no folder", QStringList{QStringLiteral("--print-day"), QStringLiteral("14/12/2026")} + login},
        {"no user",
         {QStringLiteral("--print-day"), QStringLiteral("14/12/2026"), QStringLiteral("--out"), outra, QStringLiteral("--password-file"), pw.fileName()}},
        {"wrong password",
         {QStringLiteral("--print-day"), QStringLiteral("14/12/2026"), QStringLiteral("--out"), outra, QStringLiteral("--user"), QStringLiteral("zanto"),
          QStringLiteral("--password-file"), errada.fileName()}},
        {"no password", {QStringLiteral("--print-day"), QStringLiteral("14/12/2026"), QStringLiteral("--out"), outra, QStringLiteral("--user"), QStringLiteral("zanto")}},
        {"a file for a folder", QStringList{QStringLiteral("--print-day"), QStringLiteral("14/12/2026"), QStringLiteral("--out"), arquivoComum.fileName()} + login},
        {"with --print-sheet",
         QStringList{QStringLiteral("--print-day"), QStringLiteral("14/12/2026"), QStringLiteral("--out"), outra, QStringLiteral("--print-sheet"),
                     QStringLiteral("filled"), QStringLiteral("--line"), QStringLiteral("1"), QStringLiteral("--date"), QStringLiteral("14/12/2026")} + login},
    };
    for (const auto& r : ruins) {
        s = run(QStringLiteral("zanto-client"), r.args, env);
        EXPECT_NE(s.exitCode, 0) << r.caso;
        EXPECT_EQ(linhasDoCliente(s.err).size(), 1) << r.caso << ": " << s.err.toStdString();
        EXPECT_TRUE(linhasDoCliente(s.out).isEmpty()) << r.caso << ": " << s.out.toStdString();
        EXPECT_FALSE(s.err.contains(QLatin1String("outra-Xq7")) || s.err.contains(QLatin1String("senha-do-arquivo"))) << r.caso;
        EXPECT_FALSE(QFileInfo::exists(outra)) << r.caso;
    }
    EXPECT_EQ(QFileInfo(arquivoComum.fileName()).size(), 0);
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), esperados);
}

namespace {

// A home of its own for one client: the demo user's password file, the station settings file's
// path, the data and cache folders, and the --check --demo command line on them.
struct StationHome {
    QTemporaryDir dir;
    const QString passwordFile = dir.filePath(QStringLiteral("senha"));
    const QString station = dir.filePath(QStringLiteral("estacao.ini"));
    const QMap<QString, QString> env{{QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data"))},
                                     {QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache"))},
                                     {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
    const QStringList args{QStringLiteral("--check"), QStringLiteral("--demo"), QStringLiteral("--settings"), station, QStringLiteral("--user"),
                           QStringLiteral("zanto"), QStringLiteral("--password-file"), passwordFile};

    StationHome()
    {
        QFile pw(passwordFile);
        EXPECT_TRUE(pw.open(QIODevice::WriteOnly));
        pw.write("demo-senha\n");
    }
    void writeStation(const QByteArray& content, QFile::Permissions permissions) const
    {
        QFile f(station);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        EXPECT_TRUE(f.setPermissions(permissions));
    }
};

} // namespace

// A station settings file written by hand with a loose mode holds the role password: the client

// A day's archive on PostgreSQL as a login that may only read the plant's data: the ERP's rights
// say no insert, update or delete, and the server grants it no more than SELECT outside the
// session's own tables (the client hands its session over through them). The archive writes the
// day's files, and on a day whose openings nobody created it creates none: no row changes.
TEST(ClientStart, PrintsADaysArchiveAsALoginThatMayOnlyRead)
{
    auto tdb = zanto::test::TestDb::createSeeded(zanto::test::TestDb::Backend::Postgres, 2, QStringLiteral("9ROLE"), true);
    ZANTO_REQUIRE_DB(tdb);
    QTemporaryDir dir;
    const QString station = estacao(dir);
    QFile pw(senha(dir, "so-leitura-7Qk"));
    const QString url = tdb->url().redacted();
    QMap<QString, QString> env{{QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data"))},
                               {QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache"))},
                               {QStringLiteral("ZANTO_STATION_FILE"), station},
                               {QStringLiteral("PGPASSWORD"), tdb->url().password}};
    Start s = run(QStringLiteral("zanto-db"),
                  {QStringLiteral("users"), QStringLiteral("add"), QStringLiteral("arquivista"), QStringLiteral("--password-file"), pw.fileName(),
                   QStringLiteral("--db"), url, QStringLiteral("--no-insert"), QStringLiteral("--no-update"), QStringLiteral("--no-delete")},
                  env);
    ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();
    for (const char* schema : {"zanto", "zanto_pec", "zanto_pcp", "zanto_mat", "zanto_ven", "zanto_fis", "zanto_rh"})
        tdb->native(QStringLiteral("REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON ALL TABLES IN SCHEMA %1 FROM arquivista").arg(QLatin1String(schema)));
    tdb->native(QStringLiteral("GRANT INSERT, DELETE ON zanto.zanto_session TO arquivista"));

    // What the plant's tables hold, through the owner's connection.
    const QString contagem = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM zanto_pec.historico_abertura_camara) || '/' || (SELECT COUNT(*) FROM zanto_pec.historico_abertura_camara_item) "
        "|| '/' || (SELECT COUNT(*) FROM zanto.clausula_in_dados) || '/' || (SELECT COUNT(*) FROM zanto.zanto_session_dados) FROM dual");
    const auto linhas = [&] {
        const Start c = run(QStringLiteral("zanto-db"), {QStringLiteral("exec"), QStringLiteral("--db"), url, contagem}, env);
        EXPECT_EQ(c.exitCode, 0) << c.err.toStdString();
        return c.out;
    };
    const QString antes = linhas();

    env.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("so-leitura-7Qk"));
    const QString pasta = dir.filePath(QStringLiteral("arquivo"));
    const QStringList login{QStringLiteral("--db"), url, QStringLiteral("--user"), QStringLiteral("arquivista")};
    s = run(QStringLiteral("zanto-client"), QStringList{QStringLiteral("--print-day"), QStringLiteral("14/12/2026"), QStringLiteral("--out"), pasta} + login, env);
    ASSERT_EQ(s.exitCode, 0) << s.err.toStdString() << s.out.toStdString();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("line-1-abate-bovinos_2026-12-14_checking.pdf"), QStringLiteral("line-1-abate-bovinos_2026-12-14_collection.pdf"),
                           QStringLiteral("line-1-abate-bovinos_2026-12-14_filled.pdf")}));
    EXPECT_TRUE(textoPdf(QDir(pasta).filePath(QStringLiteral("line-1-abate-bovinos_2026-12-14_filled.pdf"))).contains(QStringLiteral("6,41")));

    // The slaughter day itself: carcasses in the chambers, no opening yet.
    const QString outra = dir.filePath(QStringLiteral("outro-dia"));
    s = run(QStringLiteral("zanto-client"), QStringList{QStringLiteral("--print-day"), QStringLiteral("15/12/2026"), QStringLiteral("--out"), outra} + login, env);
    EXPECT_EQ(s.exitCode, 0) << s.err.toStdString();
    const QStringList ditas = linhasDoCliente(s.out);
    EXPECT_FALSE(ditas.isEmpty());
    if (!ditas.isEmpty()) EXPECT_TRUE(ditas.last().contains(QStringLiteral("nothing written: no line has chamber openings on 15/12/2026"))) << s.out.toStdString();
    EXPECT_TRUE(QDir(outra).entryList(QDir::Files).isEmpty());

    env.insert(QStringLiteral("PGPASSWORD"), tdb->url().password);
    EXPECT_EQ(linhas(), antes);
}

// makes it owner-only and says so once, in one line; the next start finds nothing to say.
TEST(ClientStart, StationFileOpenToOthersIsMadePrivateAndSaidOnce)
{
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const struct {
        const char* mode;
        QFile::Permissions permissions;
    } cases[] = {{"0644", owner | QFile::ReadGroup | QFile::ReadOther},
                 {"0640", owner | QFile::ReadGroup},
                 {"0606", owner | QFile::ReadOther | QFile::WriteOther}};
    const StationHome home;
    const QString& station = home.station;
    const QMap<QString, QString>& env = home.env;
    const QStringList& args = home.args;
    for (const auto& c : cases) {
        home.writeStation("[database]\nrole_password=9ROLE\n[demo]\npassword=demo-senha\n", c.permissions);
        Start s = run(QStringLiteral("zanto-client"), args, env);
        ASSERT_EQ(s.exitCode, 0) << c.mode << ": " << s.err.toStdString();
        EXPECT_TRUE(s.out.contains(QLatin1String("ready"))) << c.mode;
        const QStringList said = linhasDoCliente(s.err);
        ASSERT_EQ(said.size(), 1) << c.mode << ": " << s.err.toStdString();
        EXPECT_TRUE(said[0].contains(station) && said[0].contains(QString::fromLatin1(c.mode)) && said[0].contains(QLatin1String("0600")))
            << said[0].toStdString();
        EXPECT_EQ(QFile::permissions(station) & (owner | others), owner) << c.mode;
        EXPECT_FALSE(s.err.contains(QLatin1String("9ROLE")) || s.out.contains(QLatin1String("9ROLE")));

        s = run(QStringLiteral("zanto-client"), args, env);
        ASSERT_EQ(s.exitCode, 0) << c.mode << ": " << s.err.toStdString();
        EXPECT_TRUE(linhasDoCliente(s.err).isEmpty()) << c.mode << ", second start: " << s.err.toStdString();
        EXPECT_EQ(QFile::permissions(station) & (owner | others), owner) << c.mode;
    }
}

// A damaged station settings file, or a value of it that is not a number in range, stops the
// start with one line naming the file and the key to mend; the role password is never printed.
TEST(ClientStart, DamagedStationSettingsNameTheFileAndTheKey)
{
    const StationHome home;
    const QString& station = home.station;
    const auto write = [&](const QByteArray& content) { home.writeStation(content, QFile::ReadOwner | QFile::WriteOwner); };
    const QByteArray good("[database]\nrole_password=9ROLE\n[demo]\npassword=demo-senha\n");
    // The first start creates the embedded database with this role password.
    write(good);
    Start s = run(QStringLiteral("zanto-client"), home.args, home.env);
    ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();

    const struct {
        const char* caso;
        QByteArray content;
        QStringList said; // besides the file's path
    } cases[] = {
        {"no role password", "[demo]\npassword=demo-senha\n", {QStringLiteral("database/role_password")}},
        {"another role password", "[database]\nrole_password=9ROLF\n", {QStringLiteral("database/role_password"), QStringLiteral("ZANTO_USER")}},
        {"a section never closed", "[database\nrole_password=9ROLE\n", {QStringLiteral("cannot be read as station settings")}},
        {"binary garbage", QByteArray("\x00\x01\xff\xfe\x7f garbage\n", 14), {QStringLiteral("database/role_password")}},
        {"language not a number", good + "[General]\nlanguage=abc\n", {QStringLiteral("language"), QStringLiteral("'abc'")}},
        {"language too large", good + "[General]\nlanguage=99999999999999999999\n", {QStringLiteral("language"), QStringLiteral("'99999999999999999999'")}},
        {"language out of range", good + "[General]\nlanguage=4\n", {QStringLiteral("language"), QStringLiteral("'4'")}},
        {"company not a number", good + "[General]\ncompany=abc\n", {QStringLiteral("company"), QStringLiteral("'abc'")}},
        {"company too large", good + "[General]\ncompany=99999999999999999999\n", {QStringLiteral("company"), QStringLiteral("'99999999999999999999'")}},
    };
    for (const auto& c : cases) {
        write(c.content);
        s = run(QStringLiteral("zanto-client"), home.args, home.env);
        EXPECT_EQ(s.exitCode, 1) << c.caso << ": " << s.err.toStdString();
        const QStringList said = linhasDoCliente(s.err);
        if (said.size() != 1) {
            ADD_FAILURE() << c.caso << ": not one line: " << s.err.toStdString();
            continue;
        }
        EXPECT_TRUE(said[0].contains(station)) << c.caso << ": " << said[0].toStdString();
        for (const QString& w : c.said) EXPECT_TRUE(said[0].contains(w)) << c.caso << ": " << said[0].toStdString();
        EXPECT_FALSE(s.err.contains(QLatin1String("9ROL")) || s.out.contains(QLatin1String("9ROL"))) << c.caso;
    }
}

// A folder where the station settings file should be is left as it is: not made private, not
// called a file open to others; the start stops saying the path is not a file.
TEST(ClientStart, StationSettingsPathThatIsAFolderIsLeftAlone)
{
    const StationHome home;
    const QString& station = home.station;
    ASSERT_TRUE(QDir().mkpath(station));
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                    | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(station, open));
    const Start s = run(QStringLiteral("zanto-client"), home.args, home.env);
    EXPECT_EQ(s.exitCode, 1) << s.err.toStdString();
    const QStringList said = linhasDoCliente(s.err);
    ASSERT_EQ(said.size(), 1) << s.err.toStdString();
    EXPECT_TRUE(said[0].contains(station) && said[0].contains(QLatin1String("not a file"))) << said[0].toStdString();
    EXPECT_TRUE(QFileInfo(station).isDir());
    EXPECT_EQ(QFile::permissions(station) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), open);
}

// --demo with --check: the simulated devices start, the station is pointed at them and the
// halves of the demo opening are loaded; the client says where they are and exits.
TEST(ClientStart, DemoStartsTheSimulatedStation)
{
    QTemporaryDir dir;
    const Start s = startClient(dir, QStringLiteral("9ROLE"), QStringLiteral("demo-senha"), {QStringLiteral("--check"), QStringLiteral("--demo")});
    ASSERT_EQ(s.exitCode, 0) << s.err.toStdString();
    const QRegularExpression linha(QStringLiteral("demo: .* (/dev/\\S+), .* (/dev/\\S+), .* 127\\.0\\.0\\.1:(\\d+), .* (\\d+) meias"));
    const auto m = linha.match(s.out);
    ASSERT_TRUE(m.hasMatch()) << s.out.toStdString();
    EXPECT_NE(m.captured(1), m.captured(2));
    EXPECT_GT(m.captured(3).toInt(), 0);
    EXPECT_GT(m.captured(4).toInt(), 0);
    EXPECT_TRUE(s.out.contains(QLatin1String("ready")));
}

} // namespace

namespace {

// A demo client in window mode (offscreen), as `./run.sh --demo` starts it, in a home of its own.
class DemoClient
{
public:
    explicit DemoClient(const QTemporaryDir& dir) : m_dir(dir)
    {
        m_station = dir.filePath(QStringLiteral("estacao.ini"));
        if (!QFile::exists(m_station)) {
            QSettings s(m_station, QSettings::IniFormat);
            s.setValue(QStringLiteral("database/role_password"), QStringLiteral("9ROLE"));
            s.setValue(QStringLiteral("demo/password"), QStringLiteral("demo-senha"));
            s.setValue(QStringLiteral("ports/PRN"), QStringLiteral("/var/spool/zanto-real-printer"));
        }
        QFile pw(dir.filePath(QStringLiteral("senha")));
        if (pw.open(QIODevice::WriteOnly)) pw.write("demo-senha\n");
    }
    QMap<QString, QString> env() const
    {
        return {{QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data"))},
                {QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache"))},
                {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                {QStringLiteral("ZANTO_TERMINAL"), QString()},
                {QStringLiteral("ZANTO_PORTS"), QString()}};
    }
    QStringList args(const QStringList& mode) const
    {
        return QStringList{QStringLiteral("--settings"), m_station, QStringLiteral("--user"), QStringLiteral("zanto"),
                           QStringLiteral("--password-file"), m_dir.filePath(QStringLiteral("senha"))}
               + mode;
    }
    void start(QProcess& p) const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        const auto vars = env();
        for (auto it = vars.cbegin(); it != vars.cend(); ++it) {
            if (it.value().isEmpty()) e.remove(it.key());
            else e.insert(it.key(), it.value());
        }
        p.setProcessEnvironment(e);
        p.start(QStringLiteral(ZANTO_BIN_DIR "/zanto-client"), args({QStringLiteral("--demo")}));
    }
    // One statement on the embedded database, its rows as text.
    QString sql(const QString& statement) const
    {
        const Start s = run(QStringLiteral("zanto-db"),
                            {QStringLiteral("exec"), QStringLiteral("--db"), QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("data/zanto/demo")),
                             statement},
                            env());
        return s.exitCode == 0 ? s.out : QStringLiteral("error: ") + s.err;
    }
    // The device columns of every station row and its items, by terminal name.
    QString devices(const QString& where) const
    {
        return sql(QStringLiteral("SELECT p.codigo_empresa, p.tipo_leitor, p.porta_leitor, p.tipo_leitor_ph, p.porta_leitor_ph, "
                                  "i.padrao, i.comunicacao, i.ip, i.ip_porta FROM zanto_pcp.parametro_balanca p, "
                                  "zanto_pcp.parametro_balanca_item i WHERE i.id_parametro_balanca = p.id_parametro_balanca AND ")
                   + where + QStringLiteral(" ORDER BY p.codigo_empresa, i.padrao"));
    }
    QString prn() const { return QSettings(m_station, QSettings::IniFormat).value(QStringLiteral("ports/PRN")).toString(); }

private:
    const QTemporaryDir& m_dir;
    QString m_station;
};

// The processes whose parent is `pid`, with their command names.
QMap<qint64, QString> children(qint64 pid)
{
    QMap<qint64, QString> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromLatin1(stat.readAll());
        // pid (comm) state ppid ...: the name may hold spaces, so split after its last ')'.
        const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
        const QStringList rest = text.mid(close + 2).split(QLatin1Char(' '));
        if (rest.size() > 1 && rest[1].toLongLong() == pid)
            found.insert(child, text.mid(text.indexOf(QLatin1Char('(')) + 1, close - text.indexOf(QLatin1Char('(')) - 1));
    }
    return found;
}

bool alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QString text = QString::fromLatin1(stat.readAll());
    // A zombie has ended; only its parent's wait is missing.
    return !text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).startsWith(QLatin1Char('Z'));
}

template <typename F>
bool within(int ms, F done)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

const QString kRealStation = QStringLiteral("p.estacao = '%1'").arg(QSysInfo::machineHostName().left(15).toUpper());
const QString kDemoStation = QStringLiteral("p.estacao LIKE 'DEMO-%'");

// Starts the demo client and waits until its two helpers run and its own station rows are in
// place; returns the helpers (none when that did not happen in time).
QMap<qint64, QString> startDemo(const DemoClient& demo, QProcess& client)
{
    demo.start(client);
    if (!client.waitForStarted(10000)) return {};
    QMap<qint64, QString> helpers;
    if (!within(90000, [&] {
            helpers = children(client.processId());
            return helpers.size() == 2 && demo.devices(kDemoStation).count(QLatin1Char('\n')) > 1;
        }))
        return {};
    return helpers;
}

} // namespace

// A demo client ended by SIGTERM, SIGINT or SIGHUP ends as a close does: its helpers end, the
// demo's own device rows go, and the station's real settings were never touched.
TEST(ClientSignals, ASignalEndsTheDemoAsACloseDoes)
{
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sinal);
        QTemporaryDir dir;
        DemoClient demo(dir);
        QProcess client;
        const QMap<qint64, QString> helpers = startDemo(demo, client);
        ASSERT_EQ(helpers.size(), 2) << client.readAllStandardError().toStdString();
        EXPECT_EQ(QStringList(helpers.values()).join(u' ').count(QLatin1String("zanto-")), 2) << QStringList(helpers.values()).join(u' ').toStdString();
        const QString real = demo.devices(kRealStation);
        ASSERT_FALSE(real.contains(QLatin1String("error"))) << real.toStdString();
        EXPECT_FALSE(real.contains(QLatin1String("/dev/"))) << real.toStdString();
        EXPECT_EQ(demo.prn(), QStringLiteral("/var/spool/zanto-real-printer"));

        ASSERT_EQ(::kill(pid_t(client.processId()), sinal), 0);
        ASSERT_TRUE(client.waitForFinished(30000));
        EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
        for (auto it = helpers.cbegin(); it != helpers.cend(); ++it)
            EXPECT_TRUE(within(10000, [&] { return !alive(it.key()); })) << it.value().toStdString() << " still running";
        EXPECT_EQ(demo.devices(kRealStation), real);
        EXPECT_EQ(demo.devices(kDemoStation).count(QLatin1Char('\n')), 1) << "only the header: " << demo.devices(kDemoStation).toStdString();
        EXPECT_EQ(demo.prn(), QStringLiteral("/var/spool/zanto-real-printer"));
    }
}

// Killed outright, the client cannot clean up: its helpers still end with it, the real station is
// as it was, and the next demo replaces what this one left instead of taking it as the station's.
TEST(ClientSignals, AKilledDemoLeavesNothingRunningAndTheNextStartCleansUp)
{
    QTemporaryDir dir;
    DemoClient demo(dir);
    QProcess client;
    const QMap<qint64, QString> helpers = startDemo(demo, client);
    ASSERT_EQ(helpers.size(), 2) << client.readAllStandardError().toStdString();
    const QString real = demo.devices(kRealStation);
    const QString demoRows = demo.devices(kDemoStation);
    ASSERT_EQ(::kill(pid_t(client.processId()), SIGKILL), 0);
    ASSERT_TRUE(client.waitForFinished(10000));
    for (auto it = helpers.cbegin(); it != helpers.cend(); ++it)
        EXPECT_TRUE(within(10000, [&] { return !alive(it.key()); })) << it.value().toStdString() << " still running";
    EXPECT_EQ(demo.devices(kRealStation), real);
    EXPECT_EQ(demo.devices(kDemoStation).count(QLatin1Char('\n')), demoRows.count(QLatin1Char('\n')));

    // The next start: ready, and it leaves no demo rows and the real ones as they were.
    const Start s = run(QStringLiteral("zanto-client"), demo.args({QStringLiteral("--check"), QStringLiteral("--demo")}), demo.env());
    EXPECT_EQ(s.exitCode, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QLatin1String("ready")));
    EXPECT_EQ(demo.devices(kDemoStation).count(QLatin1Char('\n')), 1);
    EXPECT_EQ(demo.devices(kRealStation), real);
    EXPECT_EQ(demo.prn(), QStringLiteral("/var/spool/zanto-real-printer"));
}

// --check is ready only when the devices the station's settings name answer: the seeded station's
// network scale has nothing listening, the demo's simulators do.
TEST(ClientSignals, CheckSaysNotReadyWhenADeviceDoesNotAnswer)
{
    QTemporaryDir dir;
    DemoClient demo(dir);
    const Start plain = run(QStringLiteral("zanto-client"), demo.args({QStringLiteral("--check")}), demo.env());
    EXPECT_EQ(plain.exitCode, 1) << plain.out.toStdString();
    EXPECT_FALSE(plain.out.contains(QLatin1String("ready")));
    EXPECT_TRUE(plain.err.contains(QRegularExpression(QStringLiteral("not ready: scale: 127\\.0\\.0\\.1:\\d+ does not answer"))))
        << plain.err.toStdString();
    // A serial port that does not exist.
    demo.sql(QStringLiteral("UPDATE zanto_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = '/dev/zanto-no-such-port'"));
    const Start serial = run(QStringLiteral("zanto-client"), demo.args({QStringLiteral("--check")}), demo.env());
    EXPECT_EQ(serial.exitCode, 1);
    EXPECT_TRUE(serial.err.contains(QLatin1String("not ready: tag reader: port /dev/zanto-no-such-port"))) << serial.err.toStdString();
    const Start simulated = run(QStringLiteral("zanto-client"), demo.args({QStringLiteral("--check"), QStringLiteral("--demo")}), demo.env());
    EXPECT_EQ(simulated.exitCode, 0) << simulated.err.toStdString();
    EXPECT_TRUE(simulated.out.contains(QLatin1String("ready")));
}
