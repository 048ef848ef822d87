// zanto-devsim: simulated scale, tag reader and pH meter for the demo and the tests.
#include "simulators/SimulatedStation.h"
#include "RoteiroPesos.h"
#include "devices/Escapes.h"
#include "platform/CommandHelp.h"
#include "platform/PseudoTerminal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

using zanto::devices::Escapes;
using zanto::platform::CommandHelp;
using zanto::platform::PseudoTerminal;

namespace {

// Section titles of the help; Comum::opcoes adds the first to every device and adds one of the
// others by the device it is given.
const QString kTodos = QStringLiteral("Options of every device");
const QString kBalanca = QStringLiteral("Options of scale");
const QString kLeitor = QStringLiteral("Options of tag");
const QString kMedidor = QStringLiteral("Options of ph");

// Built once on first use. Options that have defaults here (bind, frame, the stability characters,
// codes and values) make p.value return them when they are not given; the numeric defaults are set
// in the code instead.
const CommandHelp& ajuda()
{
    static const CommandHelp h = [] {
        CommandHelp h;
        h.program = QStringLiteral("zanto-devsim");
        h.summary = QStringLiteral("simulated scale, tag reader and pH meter for the demo and the tests");
        h.synopsis = {
            QStringLiteral("scale (--pty | --tcp PORT [--bind ADDR]) [--frame TEMPLATE] [--width N] [--decimals N] "
                           "[--stable-char C] [--unstable-char C] [--rate HZ] [--script FILE | --interactive] [--count N]"),
            QStringLiteral("tag --pty [--start STR] [--interval MS] [--codes LIST | --interactive] [--count N]"),
            QStringLiteral("ph --pty [--start STR] [--interval MS] [--values LIST | --interactive] [--width N] [--decimals N] [--count N]"),
        };
        h.description = {
            QStringLiteral("zanto-devsim plays a device of a station: a scale indicator on a pseudo-terminal or a loopback TCP "
                           "port, a tag reader or a pH meter on a pseudo-terminal. It prints where it serves (the "
                           "pseudo-terminal's path, or address:port) on the first line of its output; point the station's "
                           "device parameters or its [ports] section at it."),
            QStringLiteral("The scale sends frames at a steady rate, following a script: ramp FROM TO SECONDS, hold WEIGHT "
                           "SECONDS, noise WEIGHT AMPLITUDE SECONDS, damaged COUNT, loop, or a bare weight, one per line. "
                           "Without a script it ramps to 250 kg, holds, goes back to zero and starts over. A frame "
                           "template holds {W}, the weight field, and {S}, the stability character; \\r \\n \\t \\\\ "
                           "and \\xHH are bytes. The tag reader and the pH meter send the start string, the code or reading "
                           "and CR LF, in turn at every interval."),
            QStringLiteral("With --interactive each line of standard input is a script command (scale), a code (tag) or a "
                           "reading (ph), sent at once; the simulator ends with its input."),
            QStringLiteral("Exit status: 0 when it ends normally, 2 on a usage error or when it cannot serve."),
        };
        h.sections = {
            {kTodos,
             {},
             {
                 {{QStringLiteral("pty")}, {}, QStringLiteral("serve on a new pseudo-terminal; prints its path"), {}},
                 {{QStringLiteral("interactive")}, {}, QStringLiteral("take the input lines from standard input"), {}},
                 {{QStringLiteral("count")}, QStringLiteral("N"), QStringLiteral("stop after N packets"), {}},
             }},
            {kBalanca,
             {},
             {
                 {{QStringLiteral("tcp")}, QStringLiteral("PORT"), QStringLiteral("serve on a TCP port (0: any free one); prints address:port"), {}},
                 {{QStringLiteral("bind")}, QStringLiteral("ADDR"), QStringLiteral("address to listen on (default 127.0.0.1)"),
                  QStringLiteral("127.0.0.1")},
                 {{QStringLiteral("frame")}, QStringLiteral("TEMPLATE"), QStringLiteral("frame template (default \\x02{S}{W}\\r)"),
                  QStringLiteral("\\x02{S}{W}\\r")},
                 {{QStringLiteral("width")}, QStringLiteral("N"), QStringLiteral("digits of the weight field, 1 to 30 (default 6)"), {}},
                 {{QStringLiteral("decimals")}, QStringLiteral("N"), QStringLiteral("implied decimals, 0 to 9 (default 3)"), {}},
                 {{QStringLiteral("stable-char")}, QStringLiteral("C"), QStringLiteral("stability character of a stable weight (default S)"),
                  QStringLiteral("S")},
                 {{QStringLiteral("unstable-char")}, QStringLiteral("C"), QStringLiteral("stability character of a moving weight (default M)"),
                  QStringLiteral("M")},
                 {{QStringLiteral("rate")}, QStringLiteral("HZ"), QStringLiteral("frames per second, 1 to 1000 (default 10)"), {}},
                 {{QStringLiteral("script")}, QStringLiteral("FILE"), QStringLiteral("file of script commands"), {}},
             }},
            {kLeitor,
             {},
             {
                 {{QStringLiteral("start")}, QStringLiteral("STR"), QStringLiteral("start string of each packet (escapes as in a frame)"), {}},
                 {{QStringLiteral("interval")}, QStringLiteral("MS"), QStringLiteral("milliseconds between packets (default 2000)"), {}},
                 {{QStringLiteral("codes")}, QStringLiteral("LIST"), QStringLiteral("comma-separated tag codes"),
                  QStringLiteral("R000000000000111,R000000000000121")},
             }},
            {kMedidor,
             {},
             {
                 {{QStringLiteral("start")}, QStringLiteral("STR"), QStringLiteral("start string of each packet (escapes as in a frame)"), {}},
                 {{QStringLiteral("interval")}, QStringLiteral("MS"), QStringLiteral("milliseconds between packets (default 2000)"), {}},
                 {{QStringLiteral("values")}, QStringLiteral("LIST"), QStringLiteral("comma-separated readings (default 6.54,5.80)"),
                  QStringLiteral("6.54,5.80")},
                 {{QStringLiteral("width")}, QStringLiteral("N"), QStringLiteral("digits of a reading, 1 to 30 (default 4)"), {}},
                 {{QStringLiteral("decimals")}, QStringLiteral("N"), QStringLiteral("implied decimals, 0 to 9 (default 2)"), {}},
             }},
            CommandHelp::otherOptions(),
        };
        h.examples = {
            {QStringLiteral("zanto-devsim scale --tcp 9101"),
             QStringLiteral("A network scale on 127.0.0.1:9101 that weighs 250 kg over and over.")},
            {QStringLiteral("zanto-devsim scale --pty --interactive"),
             QStringLiteral("A serial scale; type hold 120.5 5 to show 120.5 kg for five seconds.")},
            {QStringLiteral("zanto-devsim tag --pty --codes R000000000000111 --interval 5000"),
             QStringLiteral("A tag reader that reads the same half every five seconds.")},
            {QStringLiteral("zanto-devsim ph --pty --values 5.62,6.10 --count 2"),
             QStringLiteral("A pH meter that sends two readings and ends.")},
        };
        h.seeAlso = {QStringLiteral("zanto-devices"), QStringLiteral("zanto-client")};
        return h;
    }();
    return h;
}

// Reports on standard error and returns 2, the status for usage errors and for a device that
// cannot be served.
int falhar(const QString& msg)
{
    std::fprintf(stderr, "zanto-devsim: %s\n", qPrintable(msg));
    return 2;
}

// Flushes at once so a program that reads the first line of output learns where the device serves
// before any packet is sent.
void anunciar(const QString& texto)
{
    std::fprintf(stdout, "%s\n", qPrintable(texto));
    std::fflush(stdout);
}

// Where the simulated device writes: a pseudo-terminal or every client of a loopback server.
class Saida
{
public:
    // On failure the pseudo-terminal's error text goes to *erro, which must not be null; on
    // success its slave path is announced.
    bool abrirPty(QString* erro)
    {
        if (!m_pty.abrir()) {
            *erro = m_pty.erro();
            return false;
        }
        anunciar(m_pty.caminhoEscravo());
        m_usaPty = true;
        return true;
    }
    // setAddress takes only a numeric address, not a host name. With port 0 the announcement shows
    // serverPort(), the port actually given by the system.
    bool abrirTcp(const QString& endereco, quint16 porta, QString* erro)
    {
        QHostAddress addr;
        if (!addr.setAddress(endereco)) {
            *erro = QStringLiteral("not an IP address: %1").arg(endereco);
            return false;
        }
        if (!m_servidor.listen(addr, porta)) {
            *erro = m_servidor.errorString();
            return false;
        }
        // Every pending connection is taken. A socket deletes itself on disconnect, and because
        // m_clientes holds QPointers, an entry becomes null once its socket has been deleted.
        QObject::connect(&m_servidor, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                // Whatever a client sends is read and dropped.
                QObject::connect(s, &QTcpSocket::readyRead, s, [s] { s->readAll(); });
                m_clientes.append(s);
            }
        });
        anunciar(QStringLiteral("%1:%2").arg(addr.toString()).arg(m_servidor.serverPort()));
        return true;
    }
    void enviar(const QByteArray& dados)
    {
        if (m_usaPty) {
            m_pty.ler(0); // drop anything the application wrote
            m_pty.escrever(dados);
            return;
        }
        // The client list may still hold null entries for sockets that have closed.
        zanto::simulators::SimulatedStation::enviarClientes(m_clientes, dados);
    }

private:
    bool m_usaPty = false;
    PseudoTerminal m_pty;
    QTcpServer m_servidor;
    QList<QPointer<QTcpSocket>> m_clientes;
};

// Reads standard input on a thread and hands each line to the event loop.
void lerEntrada(QObject* contexto, std::function<void(const QString&)> linha, std::function<void()> fim)
{
    // getline blocks, so input is read on a detached thread. invokeMethod with a queued connection
    // runs each line, and at end of input fim, on contexto's thread inside the event loop, in the
    // order they were read.
    std::thread([contexto, linha, fim] {
        std::string s;
        while (std::getline(std::cin, s)) {
            const QString q = QString::fromUtf8(s.data(), qsizetype(s.size()));
            QMetaObject::invokeMethod(contexto, [linha, q] { linha(q); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(contexto, fim, Qt::QueuedConnection);
    }).detach();
}

// The option text is turned into Latin-1 bytes before its escapes are read. On an error the
// message is prefixed with the option, as in "--frame: ...", and empty bytes are returned.
QByteArray decodificar(const QString& texto, const char* opcao, QString* erro)
{
    QString e;
    const auto r = Escapes::decodificar(texto.toLatin1(), &e);
    if (!r) {
        *erro = QStringLiteral("--%1: %2").arg(QLatin1String(opcao), e);
        return {};
    }
    return *r;
}

// Right-aligned digits of value * 10^decimais, zero-filled to `largura`, a minus sign first when negative.
QByteArray campoNumerico(double valor, int largura, int decimais)
{
    // For example, 12.5 with width 6 and 3 decimals gives 12500, then "012500". -1.2 with width 4
    // and 2 decimals gives 120 in 3 places, then "-120". Digits wider than the field are not cut.
    const long long inteiro = std::llround(std::fabs(valor) * std::pow(10.0, decimais));
    QByteArray digitos = QByteArray::number(inteiro);
    const int espaco = valor < 0 ? largura - 1 : largura;
    if (digitos.size() < espaco)
        digitos.prepend(QByteArray(espaco - digitos.size(), '0'));
    return valor < 0 ? '-' + digitos : digitos;
}

// The state shared by all three devices: options, where packets go, and the packet limit, where -1
// means no --count.
struct Comum
{
    QCommandLineParser parser;
    Saida saida;
    long limite = -1;
    long enviados = 0;
    bool aceitaTcp = false;

    // The device's options and the common ones; false after a usage error said in one line.
    bool opcoes(const QString& secao, const QStringList& args)
    {
        // Only the scale may serve over TCP; abrir checks --tcp only when this is set.
        aceitaTcp = secao == kBalanca;
        ajuda().addOptions(parser, kTodos);
        ajuda().addOptions(parser, secao);
        const QString erro = CommandHelp::parse(parser, args);
        if (erro.isEmpty())
            return true;
        std::fprintf(stderr, "%s\n", qPrintable(ajuda().usageError(erro)));
        return false;
    }
    bool abrir(QString* erro)
    {
        // --count is read here rather than while parsing, so a bad count stops the program before
        // anything is opened.
        if (parser.isSet(QStringLiteral("count"))) {
            bool ok = false;
            limite = parser.value(QStringLiteral("count")).toLong(&ok);
            if (!ok || limite < 1) {
                *erro = QStringLiteral("--count expects a positive number");
                return false;
            }
        }
        const bool tcp = aceitaTcp;
        // When both --tcp and --pty are given, TCP wins.
        if (tcp && parser.isSet(QStringLiteral("tcp"))) {
            bool ok = false;
            const uint porta = parser.value(QStringLiteral("tcp")).toUInt(&ok);
            if (!ok || porta > 65535) {
                *erro = QStringLiteral("--tcp expects a port from 0 to 65535");
                return false;
            }
            return saida.abrirTcp(parser.value(QStringLiteral("bind")), quint16(porta), erro);
        }
        if (parser.isSet(QStringLiteral("pty")))
            return saida.abrirPty(erro);
        *erro = QStringLiteral("choose --pty%1").arg(tcp ? QStringLiteral(" or --tcp PORT") : QString());
        return false;
    }
    void enviar(const QByteArray& pacote)
    {
        saida.enviar(pacote);
        // Stops the loop 50 ms after the packet that reaches the limit instead of at once, so the
        // event loop still runs briefly after that write.
        if (limite > 0 && ++enviados >= limite)
            QTimer::singleShot(50, qApp, &QCoreApplication::quit);
    }
};

// Unlike the zanto-devices reader, each bad option overwrites *erro, so the last bad one is the
// one reported.
int inteiroOpcao(const QCommandLineParser& p, const QString& nome, int padrao, int min, int max, QString* erro)
{
    if (!p.isSet(nome))
        return padrao;
    bool ok = false;
    const int v = p.value(nome).toInt(&ok);
    if (!ok || v < min || v > max) {
        *erro = QStringLiteral("--%1 expects a number from %2 to %3").arg(nome).arg(min).arg(max);
        return padrao;
    }
    return v;
}

int balanca(QCoreApplication& app, const QStringList& args)
{
    Comum c;
    auto& p = c.parser;
    if (!c.opcoes(kBalanca, args))
        return 2;

    QString erro;
    // Errors from all the options collect in erro and are checked once below.
    const int largura = inteiroOpcao(p, QStringLiteral("width"), 6, 1, 30, &erro);
    const int decimais = inteiroOpcao(p, QStringLiteral("decimals"), 3, 0, 9, &erro);
    const int taxa = inteiroOpcao(p, QStringLiteral("rate"), 10, 1, 1000, &erro);
    const QByteArray modelo = decodificar(p.value(QStringLiteral("frame")), "frame", &erro);
    // The stability characters are taken as bytes of any length and replace {S} as they are.
    const QByteArray estavel = p.value(QStringLiteral("stable-char")).toLatin1();
    const QByteArray instavel = p.value(QStringLiteral("unstable-char")).toLatin1();
    if (!erro.isEmpty())
        return falhar(erro);

    RoteiroPesos roteiro;
    if (p.isSet(QStringLiteral("script"))) {
        QFile f(p.value(QStringLiteral("script")));
        if (!f.open(QIODevice::ReadOnly))
            return falhar(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()));
        if (!roteiro.adicionar(QString::fromUtf8(f.readAll()), &erro))
            return falhar(f.fileName() + QStringLiteral(": ") + erro);
    } else if (!p.isSet(QStringLiteral("interactive"))) {
        // The default cycle: rise to 250 in 1 s, hold for 3 s, fall to 0 in 1 s, rest for 2 s,
        // then repeat. In interactive mode without a script the queue starts empty, so frames show
        // weight 0, stable, until lines arrive.
        roteiro.adicionar(QStringLiteral("ramp 0 250 1\nhold 250 3\nramp 250 0 1\nhold 0 2\nloop"), nullptr);
    }
    // The output is opened only after every option and the script have been checked, so an error
    // opens no pseudo-terminal or server.
    if (!c.abrir(&erro))
        return falhar(erro);

    int danificados = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        // Each frame moves the script on by 1/taxa seconds; at the default 10 Hz that is 0.1 s of
        // script per 100 ms tick.
        const RoteiroPesos::Amostra a = roteiro.proxima(1.0 / taxa);
        QByteArray frame = modelo;
        if (a.danificado) {
            // Three kinds of damage in turn: a letter, a sign, a cut frame.
            switch (danificados++ % 3) {
            // A run of zeros with a letter in the middle; width 6 gives "000A00".
            case 0: frame.replace("{W}", QByteArray(largura, '0').replace(largura / 2, 1, "A")); break;
            // A minus sign in front of a field one digit narrower, so the frame keeps its usual
            // width for a non-negative weight.
            case 1: frame.replace("{W}", '-' + campoNumerico(a.peso, largura - 1, decimais)); break;
            // The frame is cut just before the weight field.
            default: frame = frame.left(frame.indexOf("{W}")); break;
            }
        } else {
            frame.replace("{W}", campoNumerico(a.peso, largura, decimais));
        }
        frame.replace("{S}", a.estavel ? estavel : instavel);
        c.enviar(frame);
    });
    // Integer division: at 3 Hz the timer fires every 333 ms while the script moves 1/3 s per
    // frame; at 1000 Hz it fires every 1 ms.
    relogio.start(1000 / taxa);
    if (p.isSet(QStringLiteral("interactive")))
        lerEntrada(&app, [&](const QString& linha) {
            QString e;
            if (!roteiro.adicionar(linha, &e))
                std::fprintf(stderr, "zanto-devsim: %s\n", qPrintable(e));
        }, [] { QCoreApplication::quit(); });
    return app.exec();
}

// Tag reader and pH meter: packets of start string + body + CR LF.
int leitor(QCoreApplication& app, const QStringList& args, bool medidorPH)
{
    Comum c;
    auto& p = c.parser;
    if (!c.opcoes(medidorPH ? kMedidor : kLeitor, args))
        return 2;

    QString erro;
    // The interval lies between 1 ms and one hour, with 2000 ms as the default.
    const int intervalo = inteiroOpcao(p, QStringLiteral("interval"), 2000, 1, 3600000, &erro);
    const int largura = medidorPH ? inteiroOpcao(p, QStringLiteral("width"), 4, 1, 30, &erro) : 0;
    const int decimais = medidorPH ? inteiroOpcao(p, QStringLiteral("decimals"), 2, 0, 9, &erro) : 0;
    const QByteArray inicio = decodificar(p.value(QStringLiteral("start")), "start", &erro);
    // A body as it goes out: pH readings become digit fields, codes go as given.
    auto corpo = [&](const QString& item, QString* e) -> QByteArray {
        if (!medidorPH)
            return decodificar(item.trimmed(), "codes", e);
        bool ok = false;
        const double v = item.trimmed().toDouble(&ok);
        if (!ok) {
            *e = QStringLiteral("not a pH value: %1").arg(item);
            return {};
        }
        // 6.54 with width 4 and 2 decimals becomes "0654", which zanto-devices ph --inicio 4
        // --tamanho 4 --decimais 2 reads back as 6.54 after a "PH " start string.
        return campoNumerico(v, largura, decimais);
    };
    QList<QByteArray> corpos;
    const QString lista = p.value(medidorPH ? QStringLiteral("values") : QStringLiteral("codes"));
    // Empty items are skipped, so "a,,b" gives two bodies. A failed item leaves its message in
    // erro, so the command stops below.
    for (const QString& item : lista.split(u',', Qt::SkipEmptyParts))
        corpos.append(corpo(item, &erro));
    if (!erro.isEmpty())
        return falhar(erro);
    if (!c.abrir(&erro))
        return falhar(erro);

    QTimer relogio;
    // In interactive mode the list is not sent. Without it and with an empty list, nothing is sent
    // and the loop simply runs.
    if (p.isSet(QStringLiteral("interactive"))) {
        lerEntrada(&app, [&](const QString& linha) {
            QString e;
            const QByteArray b = corpo(linha, &e);
            if (!e.isEmpty())
                std::fprintf(stderr, "zanto-devsim: %s\n", qPrintable(e));
            else
                c.enviar(inicio + b + "\r\n");
        }, [] { QCoreApplication::quit(); });
    } else if (!corpos.isEmpty()) {
        // The timer outlives this block: the position goes with it.
        QObject::connect(&relogio, &QTimer::timeout, [&, proximo = qsizetype(0)]() mutable {
            // The list is sent round and round: with two codes the packets alternate first,
            // second, first and so on.
            c.enviar(inicio + corpos[proximo] + "\r\n");
            proximo = (proximo + 1) % corpos.size();
        });
        relogio.start(intervalo);
    }
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QStringList palavras;
    for (int i = 1; i < argc; ++i)
        palavras << QString::fromLocal8Bit(argv[i]);
    if (ajuda().answer(CommandHelp::request(palavras)))
        return 0;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zanto-devsim"));
    QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "%s\n", qPrintable(ajuda().usageError(QStringLiteral("a device is needed: scale, tag or ph"))));
        return 2;
    }
    // The device word is taken out of the arguments, and the program name is extended with it so
    // usage messages name the device.
    const QString comando = args.takeAt(1);
    args[0] = QStringLiteral("zanto-devsim ") + comando;
    if (comando == u"scale")
        return balanca(app, args);
    if (comando == u"tag")
        return leitor(app, args, false);
    if (comando == u"ph")
        return leitor(app, args, true);
    std::fprintf(stderr, "%s\n", qPrintable(ajuda().usageError(QStringLiteral("unknown device '%1'").arg(comando))));
    return 2;
}
