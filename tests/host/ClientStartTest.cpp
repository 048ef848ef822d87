// zanto-client started as a station starts it: the embedded database created on first use,
// the login, the session's role enabled with the station's role password, the module loaded.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace {

struct Start {
    int exitCode = -1;
    QString out, err;
};

Start startClient(const QTemporaryDir& dir, const QString& rolePassword, const QString& password)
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
    p.start(QStringLiteral(ZANTO_BIN_DIR "/zanto-client"),
            {QStringLiteral("--settings"), station, QStringLiteral("--user"), QStringLiteral("zanto"), QStringLiteral("--password-file"),
             pw.fileName(), QStringLiteral("--check")});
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

} // namespace
