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

namespace {

QTextStream& saida()
{
    static QTextStream s(stdout);
    return s;
}

int falhar(const QString& msg)
{
    std::fprintf(stderr, "zanto-devices: %s\n", qPrintable(msg));
    return 2;
}

// Runs `tratar` on every decoded line of standard input; bad lines are reported and skipped.
int porLinha(const std::function<void(const QString&)>& tratar)
{
    int codigo = 0;
    std::string linha;
    long numero = 0;
    while (std::getline(std::cin, linha)) {
        ++numero;
        if (!linha.empty() && linha.back() == '\r')
            linha.pop_back();
        QString erro;
        const auto bytes = Escapes::decodificar(QByteArrayView(linha.data(), qsizetype(linha.size())), &erro);
        if (!bytes) {
            std::fprintf(stderr, "zanto-devices: line %ld: %s\n", numero, qPrintable(erro));
            codigo = 1;
            continue;
        }
        tratar(QString::fromLatin1(*bytes));
        saida().flush();
    }
    return codigo;
}

struct Opcoes
{
    QCommandLineParser parser;
    QString erro;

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
    p.setApplicationDescription(QStringLiteral("Feeds one scale frame per input line to a TBalanca and prints "
                                               "WEIGHT<TAB>STABLE<TAB>PROCESSED."));
    p.addHelpOption();
    for (const char* nome : {"pos-estab", "pos-peso", "tam-peso", "decimais", "estabilizacao", "verificacoes",
                             "buffer", "forma-envio", "pos-indicador", "protocolo"})
        p.addOption({QString::fromLatin1(nome), QStringLiteral("number"), QStringLiteral("N")});
    p.addOption({QStringLiteral("char-estab"), QStringLiteral("stable-weight character"), QStringLiteral("C")});
    p.addOption({QStringLiteral("prt1"), QStringLiteral("every reading counts as stable")});
    p.addOption({QStringLiteral("decimal-separator"), QStringLiteral("decimal separator (default: locale)"),
                 QStringLiteral("C")});
    p.process(args);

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
    if (p.isSet(QStringLiteral("char-estab")))
        b.setCaracterPesoEstavel(p.value(QStringLiteral("char-estab")));
    b.setSeparadorDecimal(o.caractere(QStringLiteral("decimal-separator"), b.separadorDecimal()));
    if (!o.erro.isEmpty())
        return falhar(o.erro);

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
    p.setApplicationDescription(QStringLiteral("Prints the pH value of each input line."));
    p.addHelpOption();
    for (const char* nome : {"inicio", "tamanho", "decimais"})
        p.addOption({QString::fromLatin1(nome), QStringLiteral("number"), QStringLiteral("N")});
    p.addOption({QStringLiteral("decimal-separator"), QStringLiteral("decimal separator (default: locale)"),
                 QStringLiteral("C")});
    p.process(args);
    TParametrizacaoPeriferico parametro;
    parametro.PosicaoInicioMedicaoPH = o.inteiro(QStringLiteral("inicio"), 1, -1000000, 1000000);
    parametro.TamanhoMedicaoPH = o.inteiro(QStringLiteral("tamanho"), 0, -1000000, 1000000);
    parametro.NumeroDecimaisMedicaoPH = o.inteiro(QStringLiteral("decimais"), 0);
    const QChar separador = o.caractere(QStringLiteral("decimal-separator"), u'.');
    if (!o.erro.isEmpty())
        return falhar(o.erro);
    return porLinha([&](const QString& linha) {
        saida() << QString::number(Rotinas::extrairMedicaoPH(parametro, linha, separador), 'f', 2) << '\n';
    });
}

int probe(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Lists which of COM1 to COM20 (as resolved) exist and answer."));
    p.addHelpOption();
    p.process(args);
    QSerialPort porta;
    for (int n = 1; n <= 20; ++n) {
        const QString nome = QStringLiteral("COM%1").arg(n);
        const bool existe = Rotinas::portaSerialExiste(nome);
        const bool responde = existe && !Rotinas::testarPortaSerial(&porta, nome).isEmpty();
        porta.close();
        saida() << nome << '\t' << NomePorta::resolver(nome) << '\t'
                << (existe ? "present" : "absent") << '\t' << (responde ? "answers" : "silent") << '\n';
        saida().flush();
    }
    return 0;
}


volatile std::sig_atomic_t interrompido = 0;

extern "C" void aoInterromper(int)
{
    interrompido = 1;
}

// The terminal name: the computer name in upper case, as a 16-character buffer holds it.
QString nomeTerminal()
{
    return zanto::platform::NomeComputador::nome().left(15).toUpper();
}

int listen(const QStringList& args)
{
    Opcoes o;
    auto& p = o.parser;
    p.setApplicationDescription(QStringLiteral(
        "Loads a station's device parameters and prints each reading of its scale, tag reader and pH meter: "
        "scale<TAB>GROSS<TAB>STABLE, tag<TAB>CODE, ph<TAB>VALUE. Runs until interrupted."));
    p.addHelpOption();
    p.addOption({QStringLiteral("db"), QStringLiteral("database URL: sqlite:DIR or postgresql://user@host:port/db"),
                 QStringLiteral("URL")});
    p.addOption({QStringLiteral("password-file"), QStringLiteral("file whose first line is the database password"),
                 QStringLiteral("FILE")});
    p.addOption({QStringLiteral("station"), QStringLiteral("station name (default: this terminal's name)"),
                 QStringLiteral("NAME")});
    p.addOption({QStringLiteral("company"), QStringLiteral("company code (default 1)"), QStringLiteral("N")});
    p.addOption({QStringLiteral("item"), QStringLiteral("scale item key (default 0: the station's default scale)"),
                 QStringLiteral("N")});
    p.addOption({QStringLiteral("count"), QStringLiteral("stop after N readings"), QStringLiteral("N")});
    p.addOption({QStringLiteral("seconds"), QStringLiteral("stop after N seconds"), QStringLiteral("N")});
    p.process(args);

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
    const QString estacao = p.isSet(QStringLiteral("station")) ? p.value(QStringLiteral("station")) : nomeTerminal();

    zanto::erp::registerRoutines();
    zanto::db::Database banco(zanto::db::kDataBase);
    TParametrizacaoPeriferico parametro;
    try {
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
    if (!parametro.Parametrizado) {
        std::fprintf(stderr, "zanto-devices: no device parameters for station \"%s\" of company %d%s\n",
                     qPrintable(estacao), empresa, item ? qPrintable(QStringLiteral(", item %1").arg(item)) : "");
        return 1;
    }
    // A scale found on another port is remembered in the station's item, as the screens do.
    Rotinas::instalarGravadorPortaSerialBanco();

    Escuta escuta(parametro, saida());
    escuta.setLimite(limite);
    const QStringList abertos = escuta.abrir();
    if (abertos.isEmpty()) {
        std::fprintf(stderr, "zanto-devices: station \"%s\": no device could be opened\n", qPrintable(estacao));
        return 1;
    }
    for (const QString& a : abertos)
        std::fprintf(stderr, "zanto-devices: listening to the %s\n", qPrintable(a));

    QObject::connect(&escuta, &Escuta::limiteAtingido, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    if (segundos > 0)
        QTimer::singleShot(segundos * 1000, qApp, &QCoreApplication::quit);
    // An interrupt ends the loop so that the ports close properly.
    std::signal(SIGINT, aoInterromper);
    std::signal(SIGTERM, aoInterromper);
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
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zanto-devices"));
    NotificadorTexto avisos;
    Notificador::instalar(&avisos);

    QStringList args = app.arguments();
    // A station settings file given on the command line decides the COMn names.
    const qsizetype iSettings = args.indexOf(QStringLiteral("--settings"));
    if (iSettings > 0) {
        if (iSettings + 1 >= args.size())
            return falhar(QStringLiteral("--settings needs a file"));
        NomePorta::definirArquivoEstacao(args.at(iSettings + 1));
        args.remove(iSettings, 2);
    }
    const QString uso = QStringLiteral("usage: zanto-devices [--settings FILE] decode|ph|probe|listen [options] (--help)");
    if (args.size() < 2)
        return falhar(uso);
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
    return falhar(QStringLiteral("unknown command \"%1\"\n%2").arg(comando, uso));
}
