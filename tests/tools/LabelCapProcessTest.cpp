/*
 * Runs the zanto-labelcap tool as a separate process and sends it data over TCP to check how it
 * stores what it receives. Each case starts the tool with --port 0, reads the port from the first
 * line it prints, sends with enviar, and waits with ler for the tool's one line per stored job
 * before checking the files. enviar returns an empty array on success and an error text otherwise,
 * so a failure shows up in the comparison.
 */
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray enviar(quint16 porta, const QByteArray& dados)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), porta);
    if (!s.waitForConnected(5000)) return "connect failed: " + s.errorString().toUtf8();
    s.write(dados);
    while (s.bytesToWrite() > 0)
        if (!s.waitForBytesWritten(5000)) return "write failed";
    // Closing the connection once all bytes are written is what ends one job.
    s.disconnectFromHost();
    if (s.state() != QAbstractSocket::UnconnectedState) s.waitForDisconnected(5000);
    return {};
}

// Reads the tool's output until `linhas` lines arrived.
QStringList ler(QProcess& p, int linhas)
{
    QStringList out;
    QByteArray buffer;
    QDeadlineTimer limite(15000);
    while (out.size() < linhas && !limite.hasExpired()) {
        // Polls in 200 ms steps until the 15 second deadline. On timeout fewer lines come back,
        // which the callers' size checks catch.
        if (!p.canReadLine() && !p.waitForReadyRead(200)) continue;
        while (p.canReadLine() && out.size() < linhas) out << QString::fromUtf8(p.readLine()).trimmed();
    }
    return out;
}

TEST(LabelCapProcess, StoresEachConnectionAsANumberedFileWithTheExactBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pasta = dir.filePath(QStringLiteral("jobs"));
    QProcess p;
    // Port 0 lets the tool choose a free port, which is read back from its first line.
    p.start(QStringLiteral(ZANTO_BIN_DIR "/zanto-labelcap"), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--dir"), pasta});
    ASSERT_TRUE(p.waitForStarted(5000));
    const QStringList inicio = ler(p, 1);
    ASSERT_EQ(inicio.size(), 1) << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    const auto m = QRegularExpression(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)")).match(inicio[0]);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(inicio[0]);
    const quint16 porta = quint16(m.captured(1).toUInt());

    // Bytes a text file could spoil: a NUL, CR LF, a lone CR, non-ASCII, and a job's worth of data.
    const QByteArray primeiro = QByteArray("^XA^FDA\0B^FS\r\n^XZ\r", 18) + QByteArray("ção\n");
    QByteArray segundo;
    // 70000 bytes cycling through the values 0 to 250.
    for (int i = 0; i < 70000; ++i) segundo += char(i % 251);
    EXPECT_EQ(enviar(porta, primeiro), QByteArray());
    // Reading the first job's line before sending the second keeps the jobs in order, so they are
    // numbered 1 and 2.
    const QStringList um = ler(p, 1);
    EXPECT_EQ(enviar(porta, segundo), QByteArray());
    const QStringList dois = ler(p, 1);
    ASSERT_EQ(um.size() + dois.size(), 2);
    const QString f1 = QDir(pasta).filePath(QStringLiteral("job-0001.zpl"));
    const QString f2 = QDir(pasta).filePath(QStringLiteral("job-0002.zpl"));
    EXPECT_EQ(um[0], QStringLiteral("job 1: %1 bytes -> %2").arg(primeiro.size()).arg(QDir::toNativeSeparators(f1)));
    EXPECT_EQ(dois[0], QStringLiteral("job 2: %1 bytes -> %2").arg(segundo.size()).arg(QDir::toNativeSeparators(f2)));
    QFile a(f1), b(f2);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), primeiro);
    EXPECT_EQ(b.readAll(), segundo);
    // No file besides the two jobs was written.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 2);
    p.kill();
    p.waitForFinished(5000);
}

TEST(LabelCapProcess, KeepsTheFilesOfAnEarlierCapture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // An existing job-0001.zpl must push the next capture to number 2 and stay untouched.
        QFile antigo(dir.filePath(QStringLiteral("job-0001.zpl")));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    QProcess p;
    p.start(QStringLiteral(ZANTO_BIN_DIR "/zanto-labelcap"), {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--dir"), dir.path()});
    ASSERT_TRUE(p.waitForStarted(5000));
    const QStringList inicio = ler(p, 1);
    ASSERT_EQ(inicio.size(), 1);
    const auto m = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(inicio[0]);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(enviar(quint16(m.captured(1).toUInt()), "novo"), QByteArray());
    const QStringList job = ler(p, 1);
    ASSERT_EQ(job.size(), 1);
    EXPECT_TRUE(job[0].endsWith(QStringLiteral("job-0002.zpl"))) << qPrintable(job[0]);
    QFile antigo(dir.filePath(QStringLiteral("job-0001.zpl"))), novo(dir.filePath(QStringLiteral("job-0002.zpl")));
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    ASSERT_TRUE(novo.open(QIODevice::ReadOnly));
    EXPECT_EQ(antigo.readAll(), QByteArray("antigo"));
    EXPECT_EQ(novo.readAll(), QByteArray("novo"));
    p.kill();
    p.waitForFinished(5000);
}

TEST(LabelCapProcess, RefusesABadPort)
{
    QProcess p;
    p.start(QStringLiteral(ZANTO_BIN_DIR "/zanto-labelcap"), {QStringLiteral("--port"), QStringLiteral("70000")});
    ASSERT_TRUE(p.waitForFinished(10000));
    // An out-of-range port ends the tool with exit code 2 before it listens.
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("invalid port"));
}

} // namespace
