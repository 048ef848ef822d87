/*
 * Tests the printer port layer. enviarImpressora sends label text to a port given as a TCP
 * address, a file, a station alias or the GENERIC queue, and throws LabelError with the operator's
 * message when it fails. resolvePrinterPort turns a name into a PrinterTarget kind with its path,
 * or its host and TCP port, reading aliases from devices::NomePorta's station file. textoAnsi,
 * ansiToText and PortaTexto handle the Windows-1252 text of field-list labels. sendWorkFile sends
 * a generator's work file and reports through a callback.
 */
#include "labels/LabelError.h"
#include "labels/PrinterPort.h"

#include "LabelTestSupport.h"
#include "devices/NomePorta.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanto;
using namespace zanto::labels;
using Kind = PrinterTarget::Kind;

namespace {

// Runs one send and returns the LabelError message, or "<no error>". When detail is given, it also
// receives the error's detail text.
QString failure(const QString& text, const QString& port, const TransportOptions& o = {}, QString* detail = nullptr)
{
    try {
        enviarImpressora(text, port, o);
    } catch (const LabelError& e) {
        if (detail) *detail = e.detail();
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// The exact message enviarImpressora gives for a port it cannot open, whether network, file or
// queue.
QString portMessage(const QString& port) { return QStringLiteral("Problemas ao abrir conexão com a porta ") + port + QStringLiteral(" da impressora !"); }

} // namespace

TEST(PrinterPort, NetworkPrinterGetsTheBytesUnchanged)
{
    test::LoopbackPrinter printer;
    const QString label = QStringLiteral("^XA^CI28^FO10,10^FDAçúcar ~ 12,5 kg^FS^XZ");
    enviarImpressora(label, printer.port());
    enviarImpressora(label, QStringLiteral("tcp://") + printer.port());
    // Network jobs are the text's UTF-8 bytes with CR LF appended, with ç, ú and ~ passed
    // unchanged.
    const QByteArray expected = label.toUtf8() + "\r\n";
    EXPECT_EQ(printer.jobs(), (QVector<QByteArray>{expected, expected}));
}

TEST(PrinterPort, BlankTextSendsNothing)
{
    test::LoopbackPrinter printer;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.prn"));
    // Whitespace, an empty string and blanks sent to GENERIC all send nothing and raise no error.
    // Even GENERIC, which fails when given real text, stays quiet here.
    enviarImpressora(QStringLiteral(" \r\n\t"), printer.port());
    enviarImpressora(QString(), file);
    enviarImpressora(QStringLiteral("  "), QStringLiteral("GENERIC"));
    EXPECT_TRUE(printer.jobs().isEmpty());
    EXPECT_FALSE(QFile::exists(file));
}

TEST(PrinterPort, ClosedPortFails)
{
    // A port that was listened on and then closed refuses the connection.
    QTcpServer s;
    ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
    const QString port = QStringLiteral("127.0.0.1:%1").arg(s.serverPort());
    s.close();
    QString detail;
    EXPECT_EQ(failure(QStringLiteral("^XA^XZ"), port, {}, &detail), portMessage(port));
    // Besides the fixed message, the error carries a non-empty detail.
    EXPECT_FALSE(detail.isEmpty());
}

TEST(PrinterPort, PrinterThatNeverReadsFailsWithinTheTimeOut)
{
    // Connections wait in the backlog and nothing reads them: the kernel buffers fill up.
    QTcpServer s;
    ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
    const QString port = QStringLiteral("127.0.0.1:%1").arg(s.serverPort());
    // 64 MiB cannot fit in the buffers of a server that never reads, so writing stalls.
    // TransportOptions{2000, 300} must make the send give up with the port message instead of
    // hanging.
    const QString big(64 * 1024 * 1024, QLatin1Char('A'));
    EXPECT_EQ(failure(big, port, TransportOptions{2000, 300}), portMessage(port));
}

TEST(PrinterPort, FileIsRewrittenWithUtf8AndALineBreak)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("etiqueta.prn"));
    // The second write replaces the first: only Ç's two UTF-8 bytes and CR LF remain.
    enviarImpressora(QStringLiteral("primeira etiqueta longa"), file);
    enviarImpressora(QStringLiteral("Ç"), file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xC3\x87\r\n"));
    // A file in a folder that does not exist fails with the port message.
    EXPECT_EQ(failure(QStringLiteral("x"), dir.filePath(QStringLiteral("no/such/dir"))), portMessage(dir.filePath(QStringLiteral("no/such/dir"))));
}

TEST(PrinterPort, GenericWithoutSuchQueueFails)
{
    // No print queue here has "Generic" in its name.
    for (const QString& port : {QStringLiteral("GENERIC"), QStringLiteral("generic")}) {
        QString detail;
        EXPECT_EQ(failure(QStringLiteral("^XA^XZ"), port, {}, &detail), portMessage(port));
        EXPECT_FALSE(detail.isEmpty());
    }
    QString error;
    // imprimirSpoolRaw reports failure through its return value and error text, not by throwing.
    EXPECT_FALSE(imprimirSpoolRaw(QStringLiteral("Generic"), QStringLiteral("^XA^XZ"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PrinterPort, PortNamesResolve)
{
    QTemporaryDir dir;
    // The station file maps LPT1 to a device, COM2 to an address, PRN to a file and a lower-case
    // zebra to an address.
    const QString ini = dir.filePath(QStringLiteral("estacao.ini"));
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("ports/LPT1"), QStringLiteral("/dev/usb/lp0"));
        s.setValue(QStringLiteral("ports/COM2"), QStringLiteral("192.168.0.50:9100"));
        s.setValue(QStringLiteral("ports/PRN"), dir.filePath(QStringLiteral("prn.out")));
        s.setValue(QStringLiteral("ports/zebra"), QStringLiteral("10.0.0.7:9100"));
    }
    struct C { QString port; Kind kind; QString path; QString host; quint16 tcp; };
    const QString prnFile = dir.filePath(QStringLiteral("prn.out"));
    const C withIni[] = {
        {QStringLiteral("GENERIC"), Kind::Generic, {}, {}, 0},
        {QStringLiteral("Generic"), Kind::Generic, {}, {}, 0},
        {QStringLiteral("TSPRN"), Kind::TextPrinter, {}, {}, 0},
        {QStringLiteral("tsprn"), Kind::File, QStringLiteral("tsprn"), {}, 0},
        {QStringLiteral("LPT1"), Kind::File, QStringLiteral("/dev/usb/lp0"), {}, 0},
        {QStringLiteral("lpt2"), Kind::File, QStringLiteral("/dev/lp1"), {}, 0},
        {QStringLiteral("COM1"), Kind::File, QStringLiteral("/dev/ttyS0"), {}, 0},
        {QStringLiteral("COM2"), Kind::Network, {}, QStringLiteral("192.168.0.50"), 9100},
        {QStringLiteral("prn"), Kind::File, prnFile, {}, 0},
        {QStringLiteral("printer.local:9100"), Kind::Network, {}, QStringLiteral("printer.local"), 9100},
        {QStringLiteral("tcp://[::1]:9101"), Kind::Network, {}, QStringLiteral("::1"), 9101},
        {QStringLiteral("host:99999"), Kind::File, QStringLiteral("host:99999"), {}, 0},
        {QStringLiteral("C:9100"), Kind::File, QStringLiteral("C:9100"), {}, 0},
        {QStringLiteral("/tmp/x.prn"), Kind::File, QStringLiteral("/tmp/x.prn"), {}, 0},
        {QStringLiteral("etiqueta.txt"), Kind::File, QStringLiteral("etiqueta.txt"), {}, 0},
        // A name of the station's own, in any case.
        {QStringLiteral("ZEBRA"), Kind::Network, {}, QStringLiteral("10.0.0.7"), 9100},
        {QStringLiteral("Zebra"), Kind::Network, {}, QStringLiteral("10.0.0.7"), 9100},
    };
    devices::NomePorta::definirArquivoEstacao(ini);
    // Lists the names as written in the station file, zebra in lower case. They are sorted only to
    // compare without depending on order.
    QStringList configuradas = configuredPorts();
    configuradas.sort();
    EXPECT_EQ(configuradas, (QStringList{QStringLiteral("COM2"), QStringLiteral("LPT1"), QStringLiteral("PRN"), QStringLiteral("zebra")}));
    for (const C& c : withIni) {
        const PrinterTarget t = resolvePrinterPort(c.port);
        EXPECT_EQ(t.kind, c.kind) << c.port.toStdString();
        EXPECT_EQ(t.path, c.path) << c.port.toStdString();
        EXPECT_EQ(t.host, c.host) << c.port.toStdString();
        EXPECT_EQ(t.port, c.tcp) << c.port.toStdString();
    }
    // Without an entry, PRN is the default print queue.
    devices::NomePorta::definirArquivoEstacao(dir.filePath(QStringLiteral("none.ini")));
    // With no PRN entry in the station file, PRN becomes the default print queue and LPT1 falls
    // back to /dev/lp0.
    EXPECT_EQ(resolvePrinterPort(QStringLiteral("PRN")).kind, Kind::DefaultQueue);
    EXPECT_EQ(resolvePrinterPort(QStringLiteral("LPT1")).path, QStringLiteral("/dev/lp0"));
    // Reset so later cases use no station file.
    devices::NomePorta::definirArquivoEstacao({});
}

TEST(PrinterPort, ConfiguredAliasIsWrittenTo)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("estacao.ini"));
    test::LoopbackPrinter printer;
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(QStringLiteral("ports/LPT3"), dir.filePath(QStringLiteral("lpt3.out")));
        s.setValue(QStringLiteral("ports/COM3"), printer.port());
    }
    devices::NomePorta::definirArquivoEstacao(ini);
    // LPT3 is an alias for a file and COM3 for the loopback printer; each receives the text with
    // CR LF.
    enviarImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("LPT3"));
    enviarImpressora(QStringLiteral("^XA^XZ"), QStringLiteral("COM3"));
    // Reset before the assertions, so a failing ASSERT cannot leave the station file set for later
    // cases.
    devices::NomePorta::definirArquivoEstacao({});
    QFile f(dir.filePath(QStringLiteral("lpt3.out")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("^XA^XZ\r\n"));
    EXPECT_EQ(printer.jobs(), QVector<QByteArray>{QByteArray("^XA^XZ\r\n")});
}

// Field-list labels are text in the ANSI code page, Windows-1252: its own characters at 0x80 to
// 0x9F ("€", the typographic quotes and dashes, "Œ", "™"), Latin-1 above, one '?' for anything
// else; the work file is read back the same way.
TEST(PrinterPort, FieldListTextIsWindows1252)
{
    struct C { QString texto; QByteArray bytes; };
    const C casos[] = {
        {QStringLiteral("Preço 12,50"), QByteArray("Pre\xE7o 12,50")},
        {QStringLiteral("€ 3"), QByteArray("\x80 3")},
        {QStringLiteral("“Œ” – ™ ‰ Ÿ"), QByteArray("\x93\x8C\x94 \x96 \x99 \x89 \x9F")},
        {QStringLiteral("ÿ ñ ß"), QByteArray("\xFF \xF1 \xDF")},
        {QStringLiteral("Ł \u0100 \U0001F356 x"), QByteArray("? ? ? x")},
    };
    for (const C& c : casos) {
        // A character outside the code page becomes a single '?', even the one beyond the BMP that
        // QString holds as two UTF-16 units.
        EXPECT_EQ(textoAnsi(c.texto), c.bytes) << c.texto.toStdString();
        // The reverse is checked only where no '?' was produced, because that byte cannot give
        // back the lost character.
        if (!c.bytes.contains('?')) {
            EXPECT_EQ(ansiToText(c.bytes), c.texto) << c.texto.toStdString();
        }
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lpt1.txt"));
    // Each line is written in the same code page and ends in CR LF; fechar() closes the file
    // before it is read.
    PortaTexto porta(file);
    porta.escreverLinha(QStringLiteral("Q0700042A"));
    porta.escreverLinha(QStringLiteral("DIANTEIRO € 33,5"));
    porta.fechar();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Q0700042A\r\nDIANTEIRO \x80 33,5\r\n"));
}

// The generator's sender of a work file: each way it ends, with the operator's message.
TEST(PrinterPort, WorkFileSenderMessages)
{
    QTemporaryDir dir;
    // Writes a work file and returns its path. The QFile closes when the lambda returns, so the
    // content is on disk before the cases run.
    auto arquivo = [&](const char* nome, const QByteArray& conteudo) {
        const QString caminho = dir.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    };
    const QString linhas = arquivo("etiqueta_1", "Q0700042A\r\nDIANTEIRO \x80 33,5\r\n");
    const QString vazio = arquivo("etiqueta_2", "");
    const QString saida = dir.filePath(QStringLiteral("lpt1.txt"));
    const QString semPasta = dir.filePath(QStringLiteral("no/such/dir"));
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost, 0));
    // A port that refuses connections.
    const QString recusa = QStringLiteral("127.0.0.1:%1").arg(fechado.serverPort());
    fechado.close();
    test::LoopbackPrinter rede;

    struct C {
        const char* nome;
        QString arquivo;
        QString porta;
        bool falhou;
        QString mensagem;   // empty: none
    };
    // A missing work file fails silently, and an empty one sends nothing. /proc/self/mem opens but
    // cannot be read from its start, and /dev/full opens but takes no bytes. The sender says
    // "abrir a porta" for ports, but GENERIC gets the enviarImpressora wording.
    const C casos[] = {
        {"sent to a file", linhas, saida, false, {}},
        {"sent to a network printer", linhas, rede.port(), false, {}},
        {"no such work file", dir.filePath(QStringLiteral("etiqueta_9")), saida, true, {}},
        {"an empty work file sends nothing", vazio, saida, false, {}},
        {"the work file cannot be opened", dir.path(), saida, true,
         QStringLiteral("Problemas ao acessar o arquivo de impressão \"") + dir.path() + QStringLiteral("\"!")},
        {"the work file cannot be read", QStringLiteral("/proc/self/mem"), saida, true,
         QStringLiteral("Problemas ao ler o arquivo de impressão \"/proc/self/mem\"!")},
        {"the port cannot be opened", linhas, semPasta, true, QStringLiteral("Problemas ao abrir a porta ") + semPasta + QStringLiteral(" da impressora !")},
        {"the port takes no data", linhas, QStringLiteral("/dev/full"), true, QStringLiteral("Problemas ao enviar dados para a impressora !")},
        {"the printer refuses the connection", linhas, recusa, true, QStringLiteral("Problemas ao abrir a porta ") + recusa + QStringLiteral(" da impressora !")},
        {"no queue for GENERIC", linhas, QStringLiteral("GENERIC"), true,
         QStringLiteral("Problemas ao abrir conexão com a porta GENERIC da impressora !")},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(c.nome);
        // Removed before each case so a file left by one case cannot pass for another's.
        QFile::remove(saida);
        QStringList mensagens;
        // The result is true when sending failed, compared with falhou; each expected message
        // reaches the callback exactly once.
        EXPECT_EQ(sendWorkFile(c.arquivo, c.porta, [&](const QString& m) { mensagens << m; }), c.falhou);
        EXPECT_EQ(mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
    // The lines joined, one line break, the bytes as written.
    sendWorkFile(linhas, saida, [](const QString&) {});
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Q0700042ADIANTEIRO \x80 33,5\r\n"));
    // The single job is the one sent by the network printer case in the table.
    EXPECT_EQ(rede.jobs(), QVector<QByteArray>{QByteArray("Q0700042ADIANTEIRO \x80 33,5\r\n")});
}
