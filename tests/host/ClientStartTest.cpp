// zanto-client started as a station starts it: the embedded database created on first use,
// the login, the session's role enabled with the station's role password, the module loaded.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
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
