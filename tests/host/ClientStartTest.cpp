// zanto-client started as a station starts it: the embedded database created on first use,
// the login, the session's role enabled with the station's role password, the module loaded.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

namespace {

struct Start {
    int exitCode = -1;
    QString out, err;
};

Start startClient(const QTemporaryDir& dir, const QString& rolePassword, const QString& password,
                  const QStringList& mode = {QStringLiteral("--check")})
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

// A day's archive from a timer: no display, no platform chosen, the login checked. Every line
// with openings that day gets its filled pH map, collection sheet and checking report, named by
// line, date and report; a line without openings gets nothing, and the run says what it wrote.
TEST(ClientStart, PrintsADaysArchiveWithoutAScreen)
{
    QTemporaryDir dir;
    const QString station = dir.filePath(QStringLiteral("estacao.ini"));
    {
        QSettings s(station, QSettings::IniFormat);
        s.setValue(QStringLiteral("database/role_password"), QStringLiteral("9ROLE"));
    }
    QFile pw(dir.filePath(QStringLiteral("senha")));
    ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
    pw.write("senha-do-arquivo\n");
    pw.close();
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

// A station settings file written by hand with a loose mode holds the role password: the client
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
    QTemporaryDir dir;
    QFile pw(dir.filePath(QStringLiteral("senha")));
    ASSERT_TRUE(pw.open(QIODevice::WriteOnly));
    pw.write("demo-senha\n");
    pw.close();
    const QString station = dir.filePath(QStringLiteral("estacao.ini"));
    const QMap<QString, QString> env{{QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data"))},
                                     {QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache"))},
                                     {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
    const QStringList args{QStringLiteral("--check"), QStringLiteral("--settings"), station, QStringLiteral("--user"), QStringLiteral("zanto"),
                           QStringLiteral("--password-file"), pw.fileName()};
    for (const auto& c : cases) {
        QFile f(station);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[database]\nrole_password=9ROLE\n[demo]\npassword=demo-senha\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(c.permissions));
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
