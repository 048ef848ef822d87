// zanto-devices: a technician's tool for the station's devices.
#include "Escuta.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "devices/Escapes.h"
#include "devices/NomePorta.h"
#include "devices/Notificador.h"
#include "devices/NotificadorTexto.h"
#include "devices/Rotinas.h"
#include "devices/RotinasBanco.h"
#include "devices/TBalanca.h"
#include "platform/CommandHelp.h"
#include "platform/NomeComputador.h"
#include "erp/ErpRoutines.h"

#include <QUrl>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>
#include <QTextStream>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

using namespace zanto::devices;
using zanto::platform::CommandHelp;

namespace {

// The one text stream on standard output, shared by every command and handed to Escuta in listen,
// so all output goes through a single buffer.
QTextStream& saida()
{
    static QTextStream s(stdout);
    return s;
}

// Reports on standard error and returns 2, the usage-error status, so a command can end with
// return falhar(...).
int falhar(const QString& msg)
{
    std::fprintf(stderr, "zanto-devices: %s\n", qPrintable(msg));
    return 2;
}

// These titles must equal the section names in ajuda(), because lerOpcoes uses them to choose
// which options a command accepts.
const QString kDecode = QStringLiteral("Options of decode");
const QString kPh = QStringLiteral("Options of ph");
const QString kListen = QStringLiteral("Options of listen");

// Built once, on first use, by the lambda. main calls it before any QCoreApplication exists so it
// can answer help requests, and each command takes its options from it.
const CommandHelp& ajuda()
{
    static const CommandHelp h = [] {
        CommandHelp h;
        h.program = QStringLiteral("zanto-devices");
        h.summary = QStringLiteral("a technician's tool for the scale, tag reader and pH meter of a station");
        h.synopsis = {
            QStringLiteral("[--settings FILE] decode [--pos-estab N] [--pos-peso N] [--tam-peso N] [--decimais N] [--char-estab C] "
                           "[--prt1] [--decimal-separator C] [...] < FRAMES"),
            QStringLiteral("[--settings FILE] ph [--inicio N] [--tamanho N] [--decimais N] [--decimal-separator C] < LINES"),
            QStringLiteral("[--settings FILE] probe"),
            QStringLiteral("[--settings FILE] listen --db URL [--password-file FILE] [--station NAME] [--company N] [--item N] "
                           "[--count N] [--seconds N]"),
        };
        h.description = {
            QStringLiteral("decode feeds one scale frame per input line to the scale interpreter the station uses, with the "
                           "station's scale parameters given as options, and prints WEIGHT<TAB>STABLE<TAB>PROCESSED for each "
                           "(a damaged frame, whose weight cannot be read, is no reading: the last weight, 0, 0). "
                           "ph prints the pH value the station would take from each input line. In both, a line is the frame "
                           "as text with the escapes \\r \\n \\t \\\\ and \\xHH for other bytes; a line that cannot be "
                           "decoded is reported and skipped, and the exit status is then 1."),
            QStringLiteral("probe lists which of COM1 to COM20 (as the station resolves them) exist and answer. listen loads a "
                           "station's device parameters from the database and prints each reading of its scale, tag reader "
                           "and pH meter (scale<TAB>GROSS<TAB>STABLE, or scale<TAB>damaged frame, tag<TAB>CODE, ph<TAB>VALUE) until interrupted."),
            QStringLiteral("--settings names the station settings file whose [ports] section maps COMn and LPTn to devices "
                           "(default: ZANTO_STATION_FILE, else ~/.config/zanto/estacao.ini). A database URL never carries a "
                           "password: it comes from --password-file, PGPASSWORD or ~/.pgpass."),
            QStringLiteral("Exit status: 0 on success, 1 when a line or a device failed, 2 on a usage error."),
        };
        // A shorthand for an option that takes a number N and has no default value.
        auto numero = [](const char* nome, const char* texto) {
            return CommandHelp::Option{{QString::fromLatin1(nome)}, QStringLiteral("N"), QString::fromUtf8(texto), {}};
        };
        h.sections = {
            {QStringLiteral("Options of every command"), {}, {{{QStringLiteral("settings")}, QStringLiteral("FILE"),
                QStringLiteral("station settings file; it goes before the command"), {}}}},
            {kDecode,
             QStringLiteral("The station's scale parameters; each is 0 when not given."),
             {
                 numero("pos-estab", "position of the stability character in the frame"),
                 numero("pos-peso", "position where the weight starts"),
                 numero("tam-peso", "length of the weight"),
                 numero("decimais", "decimal places of the weight"),
                 numero("estabilizacao", "1: use the scale's stability character"),
                 numero("verificacoes", "equal readings that make a weight stable"),
                 numero("buffer", "frame length the reader cuts from the stream"),
                 numero("forma-envio", "how the scale sends its weight"),
                 numero("pos-indicador", "position of the weighing indicator"),
                 numero("protocolo", "weight capture protocol"),
                 {{QStringLiteral("char-estab")}, QStringLiteral("C"), QStringLiteral("the character of a stable weight"), {}},
                 {{QStringLiteral("prt1")}, {}, QStringLiteral("every reading counts as stable"), {}},
                 {{QStringLiteral("decimal-separator")}, QStringLiteral("C"),
                  QStringLiteral("decimal separator of the weight (default: the locale's)"), {}},
             }},
            {kPh,
             {},
             {
                 numero("inicio", "position where the reading starts (default 1)"),
                 numero("tamanho", "length of the reading"),
                 numero("decimais", "implied decimal places (default 0)"),
                 {{QStringLiteral("decimal-separator")}, QStringLiteral("C"), QStringLiteral("decimal separator of the reading (default .)"), {}},
             }},
            {kListen,
             {},
             {
                 {{QStringLiteral("db")}, QStringLiteral("URL"),
                  QStringLiteral("database URL: sqlite:FOLDER or postgresql://user@host:port/dbname (required)"), {}},
                 {{QStringLiteral("password-file")}, QStringLiteral("FILE"), QStringLiteral("file whose first line is the database password"), {}},
                 {{QStringLiteral("station")}, QStringLiteral("NAME"), QStringLiteral("station name (default: this terminal's name)"), {}},
                 numero("company", "company code (default 1)"),
                 numero("item", "scale item key (default 0: the station's default scale)"),
                 numero("count", "stop after N readings"),
                 numero("seconds", "stop after N seconds"),
             }},
            CommandHelp::otherOptions(),
        };
        h.examples = {
            {QStringLiteral("echo '\\x02S012500\\r' | zanto-devices decode --pos-estab 2 --pos-peso 3 --tam-peso 6 --decimais 3 --char-estab S --estabilizacao 1"),
             QStringLiteral("Prints the weight and stability of one frame.")},
            {QStringLiteral("echo 'PH 0654' | zanto-devices ph --inicio 4 --tamanho 4 --decimais 2"),
             QStringLiteral("Prints 6.54.")},
            {QStringLiteral("zanto-devices --settings /etc/zanto/estacao.ini probe"),
             QStringLiteral("Lists the serial ports that answer.")},
            {QStringLiteral("zanto-devices listen --db sqlite:$HOME/.local/share/zanto/demo --seconds 30"),
             QStringLiteral("Prints what this station's devices read for 30 seconds.")},
        };
        h.seeAlso = {QStringLiteral("zanto-devsim"), QStringLiteral("zanto-client")};
        return h;
    }();
    return h;
}

// The options of one command; a usage error in one line.
bool lerOpcoes(QCommandLineParser& p, const QString& secao, const QStringList& args)
{
    // Adds the options of the named section to the parser and then parses. A non-empty erro is a
    // usage error, printed through the help's usage text.
    ajuda().addOptions(p, secao);
    const QString erro = CommandHelp::parse(p, args);
    if (erro.isEmpty())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(ajuda().usageError(erro)));
    return false;
}

// Runs `tratar` on every decoded line of standard input; bad lines are reported and skipped.
int porLinha(const std::function<void(const QString&)>& tratar)
{
    // codigo stays 0 unless some line fails to decode; the lines after a bad one are still
    // handled.
    int codigo = 0;
    std::string linha;
    long numero = 0;
    while (std::getline(std::cin, linha)) {
        ++numero;
        // Drops a trailing CR so that input with CR LF endings gives the same frame as input with
        // LF endings. A CR that belongs to the frame must be written as the \r escape.
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        QString erro;
        // On a bad escape decodificar returns no bytes and fills erro; the line is then reported
        // with its 1-based number and skipped.
        const auto bytes = Escapes::decodificar(QByteArrayView(linha.data(), qsizetype(linha.size())), &erro);
        if (!bytes) {
            std::fprintf(stderr, "zanto-devices: line %ld: %s\n", numero, qPrintable(erro));
            codigo = 1;
            continue;
        }
        // fromLatin1 maps each byte 0–255 to one character, so the decoded frame bytes reach the
        // interpreter unchanged.
        tratar(QString::fromLatin1(*bytes));
        // Flushes after each line so a program reading through a pipe sees each result at once.
        saida().flush();
    }
    return codigo;
}

// Reads options and keeps only the first error. Each accessor returns its default when a value is
// bad, so a command reads all its options and then checks erro once.
struct Opcoes
{
    QCommandLineParser parser;
    QString erro;

    // The default range is that of qint16, which fits decode's casts; "--decimais 40000" gives
    // "--decimais expects a whole number from -32768 to 32767" and returns the default.
    int inteiro(const QString& nome, int padrao, int minimo = -32768, int maximo = 32767)
    {
        if (!parser.isSet(nome))
            return padrao;
        bool ok = false;
        const int v = parser.value(nome).toInt(&ok);
        if (!ok || v < minimo || v > maximo) {
            if (erro.isEmpty())
                erro = QStringLiteral("--%1 expects a whole number from %2 to %3").arg(nome).arg(minimo).arg(maximo);
            return padrao;
        }
        return v;
    }
    // "--decimal-separator ," gives ','; a value of any other length, such as ",,", records an
    // error and returns padrao.
    QChar caractere(const QString& nome, QChar padrao)
    {
        if (!parser.isSet(nome))
            return padrao;
        const QString v = parser.value(nome);
        if (v.size() != 1) {
            if (erro.isEmpty())
                erro = QStringLiteral("--%1 expects a single character").arg(nome);
            return padrao;
        }
        return v.front();
    }
};

int decode(const QStringList& args)
{
    Opcoes o;
    auto& p = o.parser;
    if (!lerOpcoes(p, kDecode, args))
        return 2;

    // A scale interpreter set up from the options; every numeric parameter not given is 0, as the
    // help says.
    TBalanca b;
    b.setPosicaoCaracterEstabilizacao(qint16(o.inteiro(QStringLiteral("pos-estab"), 0)));
    b.setPosicaoInicioPeso(qint16(o.inteiro(QStringLiteral("pos-peso"), 0)));
    b.setTamanhoPeso(qint16(o.inteiro(QStringLiteral("tam-peso"), 0)));
    b.setCasasDecimaisPeso(qint16(o.inteiro(QStringLiteral("decimais"), 0)));
    b.setUtilizaEstabilizacaoBalanca(qint16(o.inteiro(QStringLiteral("estabilizacao"), 0)));
    b.setQuantidadeVerificacoesPeso(qint16(o.inteiro(QStringLiteral("verificacoes"), 0)));
    b.setTamanhoBuffer(qint16(o.inteiro(QStringLiteral("buffer"), 0)));
    b.setFormaEnvioPeso(qint16(o.inteiro(QStringLiteral("forma-envio"), 0)));
    b.setPosicaoInicioIndicadorPesagem(qint16(o.inteiro(QStringLiteral("pos-indicador"), 0)));
    b.setProtocoloCapturaPeso(qint16(o.inteiro(QStringLiteral("protocolo"), 0)));
    b.setUtilizaProtocoloPrt1(p.isSet(QStringLiteral("prt1")));
    // The whole option string is passed on; its length is not checked here.
    if (p.isSet(QStringLiteral("char-estab")))
        b.setCaracterPesoEstavel(p.value(QStringLiteral("char-estab")));
    // When the option is absent, the default is whatever separator b already holds.
    b.setSeparadorDecimal(o.caractere(QStringLiteral("decimal-separator"), b.separadorDecimal()));
    if (!o.erro.isEmpty())
        return falhar(o.erro);

    // The same TBalanca handles every line, so whatever it remembers from one frame carries over
    // to the next. The weight is printed with four decimals, and the two flags are printed as 0 or
    // 1.
    return porLinha([&](const QString& frame) {
        b.processarString(frame);
        saida() << QString::number(b.Peso(), 'f', 4) << '\t' << int(b.PesoEstavel()) << '\t'
                << int(b.StringProcessada()) << '\n';
    });
}

int ph(const QStringList& args)
{
    Opcoes o;
    auto& p = o.parser;
    if (!lerOpcoes(p, kPh, args))
        return 2;
    TParametrizacaoPeriferico parametro;
    // The start position defaults to 1. With "PH 0654", --inicio 4, --tamanho 4 and --decimais 2,
    // the help example prints 6.54.
    parametro.PosicaoInicioMedicaoPH = o.inteiro(QStringLiteral("inicio"), 1, -1000000, 1000000);
    parametro.TamanhoMedicaoPH = o.inteiro(QStringLiteral("tamanho"), 0, -1000000, 1000000);
    parametro.NumeroDecimaisMedicaoPH = o.inteiro(QStringLiteral("decimais"), 0);
    const QChar separador = o.caractere(QStringLiteral("decimal-separator"), u'.');
    if (!o.erro.isEmpty())
        return falhar(o.erro);
    return porLinha([&](const QString& linha) {
        // Each line gives one value, printed with two decimals whatever --decimais is.
        saida() << QString::number(Rotinas::extrairMedicaoPH(parametro, linha, separador), 'f', 2) << '\n';
    });
}

int probe(const QStringList& args)
{
    QCommandLineParser p;
    if (!lerOpcoes(p, QStringLiteral("Options of probe"), args))
        return 2;
    QSerialPort porta;
    // COM1 to COM20, named as the station settings resolve them. A port is tested only when it
    // exists, and the one QSerialPort is closed after each test so the next test starts from a
    // closed port.
    for (int n = 1; n <= 20; ++n) {
        const QString nome = QStringLiteral("COM%1").arg(n);
        const bool existe = Rotinas::portaSerialExiste(nome);
        // A port counts as answering when testarPortaSerial returns non-empty text.
        const bool responde = existe && !Rotinas::testarPortaSerial(&porta, nome).isEmpty();
        porta.close();
        // The columns are the COM name, the device NomePorta resolves it to, present or absent,
        // and answers or silent.
        saida() << nome << '\t' << NomePorta::resolver(nome) << '\t'
                << (existe ? "present" : "absent") << '\t' << (responde ? "answers" : "silent") << '\n';
        saida().flush();
    }
    return 0;
}


// Written by the signal handler and polled by the vigia timer; a volatile sig_atomic_t is the kind
// of object a handler may write.
volatile std::sig_atomic_t interrompido = 0;

// The handler only sets the flag; the event loop is stopped from the vigia timer outside the
// handler.
extern "C" void aoInterromper(int)
{
    interrompido = 1;
}

// The terminal name: the computer name in upper case, as a 16-character buffer holds it.
QString nomeTerminal()
{
    // For example, the name "estacao-abate-norte" becomes "ESTACAO-ABATE-N", its first 15
    // characters in upper case.
    return zanto::platform::NomeComputador::nome().left(15).toUpper();
}

int listen(const QStringList& args)
{
    Opcoes o;
    auto& p = o.parser;
    if (!lerOpcoes(p, kListen, args))
        return 2;

    // count and seconds accept no less than 1 when given, and 0 when absent means no limit.
    // seconds stops at 2147483 so that segundos * 1000 still fits in an int.
    const int empresa = o.inteiro(QStringLiteral("company"), 1, 0, 2147483647);
    const int item = o.inteiro(QStringLiteral("item"), 0, 0, 2147483647);
    const int limite = o.inteiro(QStringLiteral("count"), 0, 1, 2147483647);
    const int segundos = o.inteiro(QStringLiteral("seconds"), 0, 1, 2147483);
    if (!o.erro.isEmpty())
        return falhar(o.erro);
    if (!p.isSet(QStringLiteral("db")))
        return falhar(QStringLiteral("--db URL is required"));
    // A password on the command line is visible to every user of the machine.
    if (!QUrl(p.value(QStringLiteral("db"))).password().isEmpty())
        return falhar(QStringLiteral("the database URL must not carry a password: use --password-file or the PGPASSWORD variable"));
    // Without --station, the terminal name derived from this computer's name is used.
    const QString estacao = p.isSet(QStringLiteral("station")) ? p.value(QStringLiteral("station")) : nomeTerminal();

    zanto::erp::registerRoutines();
    zanto::db::Database banco(zanto::db::kDataBase);
    TParametrizacaoPeriferico parametro;
    try {
        // Errors from parsing the URL, opening the database and loading the parameters arrive as
        // DbError and end the command through falhar with status 2. The password file's first
        // line, trimmed of its newline, replaces any URL password.
        auto url = zanto::db::ConnectionUrl::parse(p.value(QStringLiteral("db")));
        if (p.isSet(QStringLiteral("password-file"))) {
            QFile f(p.value(QStringLiteral("password-file")));
            if (!f.open(QIODevice::ReadOnly))
                return falhar(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()));
            url.password = QString::fromUtf8(f.readLine()).trimmed();
        }
        banco.open(url);
        parametro = Rotinas::carregarParametrizacaoPeriferico(empresa, estacao, item);
    } catch (const zanto::db::DbError& e) {
        return falhar(e.message());
    }
    // Unset parameters end the command with status 1, and the message names the item only when one
    // was given.
    if (!parametro.Parametrizado) {
        std::fprintf(stderr, "zanto-devices: no device parameters for station \"%s\" of company %d%s\n",
                     qPrintable(estacao), empresa, item ? qPrintable(QStringLiteral(", item %1").arg(item)) : "");
        return 1;
    }
    // A scale found on another port is remembered in the station's item, as the screens do.
    Rotinas::instalarGravadorPortaSerialBanco();

    // Only the devices that abrir reports as opened are listened to; if none opened, the command
    // exits with status 1.
    Escuta escuta(parametro, saida());
    escuta.setLimite(limite);
    const QStringList abertos = escuta.abrir();
    if (abertos.isEmpty()) {
        std::fprintf(stderr, "zanto-devices: station \"%s\": no device could be opened\n", qPrintable(estacao));
        return 1;
    }
    for (const QString& a : abertos)
        std::fprintf(stderr, "zanto-devices: listening to the %s\n", qPrintable(a));

    // A queued connection, so quit is posted to the event loop rather than called while Escuta is
    // still emitting the signal.
    QObject::connect(&escuta, &Escuta::limiteAtingido, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    if (segundos > 0)
        QTimer::singleShot(segundos * 1000, qApp, &QCoreApplication::quit);
    // An interrupt ends the loop so that the ports close properly.
    std::signal(SIGINT, aoInterromper);
    std::signal(SIGTERM, aoInterromper);
    // Checks the interrupt flag every 100 ms, so an interrupt stops the loop within about a tenth
    // of a second. exec then returns, and escuta is destroyed as listen ends, closing its ports.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, qApp, [] {
        if (interrompido)
            QCoreApplication::quit();
    });
    vigia.start(100);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    // The arguments are gathered before QCoreApplication is created, so help is answered, with
    // exit status 0, without starting an application.
    QStringList palavras;
    for (int i = 1; i < argc; ++i)
        palavras << QString::fromLocal8Bit(argv[i]);
    if (ajuda().answer(CommandHelp::request(palavras)))
        return 0;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zanto-devices"));
    // avisos lives until main returns, so the notifier installed by pointer stays valid while any
    // command runs.
    NotificadorTexto avisos;
    Notificador::instalar(&avisos);

    QStringList args = app.arguments();
    // A station settings file given on the command line decides the COMn names.
    const qsizetype iSettings = args.indexOf(QStringLiteral("--settings"));
    // Index 0 is the program, so > 0 means the option was found, before or after the command. The
    // option and its file are removed so the command is left at index 1; "zanto-devices --settings
    // f probe" leaves [program, probe].
    if (iSettings > 0) {
        if (iSettings + 1 >= args.size()) {
            std::fprintf(stderr, "%s\n", qPrintable(ajuda().usageError(QStringLiteral("--settings needs a file"))));
            return 2;
        }
        NomePorta::definirArquivoEstacao(args.at(iSettings + 1));
        args.remove(iSettings, 2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "%s\n", qPrintable(ajuda().usageError(QStringLiteral("a command is needed: decode, ph, probe or listen"))));
        return 2;
    }
    // After the command is taken out, the rest still starts with a program name, as
    // QCommandLineParser expects, and that name includes the command so usage messages name it.
    const QString comando = args.takeAt(1);
    args[0] = QStringLiteral("zanto-devices ") + comando;
    if (comando == u"decode")
        return decode(args);
    if (comando == u"ph")
        return ph(args);
    if (comando == u"probe")
        return probe(args);
    if (comando == u"listen")
        return listen(args);
    std::fprintf(stderr, "%s\n", qPrintable(ajuda().usageError(QStringLiteral("unknown command '%1'").arg(comando))));
    return 2;
}
