/*
 * Writes the chamber-opening sheets of one slaughter day as PDF files, three per production line,
 * one file per step, so a caller can run it inside an event loop or all at once through gravar.
 * iniciar checks the folder and reads the lines offered by the chamber-opening list. Each passo
 * either loads a line's openings or writes that line's next report from kRelatorios. encerrar
 * reports the outcome once. All progress lives in Estado, which iniciar replaces, so cancelar only
 * sets a flag that the next passo acts on.
 */
#include "ph/DayArchive.h"
#include "db/ModuleDatabaseName.h"
#include "db/Query.h"
#include "ph/ChamberOpeningController.h"
#include "ph/ChamberOpeningReports.h"
#include "report/Engine.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <iterator>
#include <stdexcept>

namespace zanto::ph {

namespace {

// simplified() collapses whitespace and newlines, so a message holding a path or a Qt error string
// stays on one line.
[[noreturn]] void falhar(const QString& mensagem)
{
    throw std::runtime_error(mensagem.simplified().toStdString());
}

QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// One entry per file: nome goes into the file name, while preenchido and checagem go to
// ChamberOpeningReports. The array's order is the order passo writes in, and its size is
// kPorLinha.
struct Relatorio {
    const char* nome;
    int preenchido;
    bool checagem;
};
// The filled map first: the report the plant keeps.
const Relatorio kRelatorios[] = {{"filled", 1, false}, {"collection", 0, false}, {"checking", 1, true}};

} // namespace

struct DayArchive::Estado {
    struct Linha {
        double id;
        QString descricao;
    };
    DayArchive::Report informar;
    db::Query mainTable{db::kDataBase};
    db::UpdateSql upd;
    std::unique_ptr<ChamberOpeningController> lista;
    ChamberOpeningReports relatorios;
    QVector<Linha> linhas;
    int linha = 0;         // the line in hand
    int relatorio = 0;     // its next report; 0: its openings not read yet
    bool cancelar = false;
    bool encerrado = false;
    // Files written, plus three for each line skipped for having no openings, so it reaches
    // total() once every line is done.
    int feitos = 0;
    QStringList escritos;
};

DayArchive::DayArchive(const QDate& dia, const QString& pasta) : m_dia(dia), m_pasta(pasta) {}

DayArchive::~DayArchive() = default;

// Example: id 3 and "Câmara Fria 1" lose the accent after NFD decomposition, giving
// "line-3-camara-fria-1_<yyyy-MM-dd>_filled.pdf".
QString DayArchive::nomeArquivo(double idLinha, const QString& descricaoLinha, const QDate& dia, const QString& relatorio)
{
    // The description only helps a person find the file: letters without accents and digits.
    QString slug;
    for (const QChar c : descricaoLinha.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.isMark()) continue;
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) slug += c;
        else if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-'))) slug += QLatin1Char('-');
    }
    // Cutting to 40 characters can leave a trailing dash, hence the chop loop. A description with
    // no letters or digits leaves the slug empty, and the name becomes just line-N.
    slug = slug.left(40);
    while (slug.endsWith(QLatin1Char('-'))) slug.chop(1);
    QString relatorioSeguro;
    // Only ASCII letters and digits are kept, so the report name cannot add dots or path
    // separators.
    for (const QChar c : relatorio)
        if (c.isLetterOrNumber() && c.unicode() < 128) relatorioSeguro += c;
    QString linha = QStringLiteral("line-") + QString::number(idLinha, 'f', 0);
    if (!slug.isEmpty()) linha += QLatin1Char('-') + slug;
    return QStringLiteral("%1_%2_%3.pdf").arg(linha, dia.toString(QStringLiteral("yyyy-MM-dd")), relatorioSeguro);
}

// Runs every step synchronously; anything thrown by iniciar or passo reaches the caller.
QStringList DayArchive::gravar(const Report& informar)
{
    iniciar(informar);
    while (passo()) {
    }
    return escritos();
}

void DayArchive::iniciar(const Report& informar)
{
    // Reset first, so a failed check leaves no earlier run behind: passo then returns false and
    // feitos and total return 0.
    d.reset();
    if (!m_dia.isValid()) falhar(QStringLiteral("invalid date: use dd/mm/yyyy"));
    if (m_pasta.isEmpty()) falhar(QStringLiteral("no folder to write to"));
    QDir pasta(m_pasta);
    if (QFileInfo::exists(m_pasta) && !QFileInfo(m_pasta).isDir()) falhar(QStringLiteral("%1 is not a folder").arg(m_pasta));
    if (!pasta.exists() && !QDir().mkpath(m_pasta)) falhar(QStringLiteral("cannot create the folder %1").arg(m_pasta));
    if (!QFileInfo(m_pasta).isWritable()) falhar(QStringLiteral("cannot write to the folder %1").arg(m_pasta));

    // Estado is built completely before being moved into d, so a throw while reading the lines
    // leaves d empty.
    auto e = std::make_unique<Estado>();
    e->informar = informar;
    // The lines as the chamber-opening list offers them to this session.
    e->lista = std::make_unique<ChamberOpeningController>(&e->mainTable, &e->upd);
    ChamberOpeningController& lista = *e->lista;
    lista.abrirLinhas();
    for (lista.Q_LinhaProducao->first(); !lista.Q_LinhaProducao->eof(); lista.Q_LinhaProducao->next())
        e->linhas.append({lista.Q_LinhaProducao->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat(),
                          lista.Q_LinhaProducao->fieldByName(QStringLiteral("DESCRICAO")).asString()});
    d = std::move(e);
}

bool DayArchive::passo()
{
    // After encerrar, every further call returns false without reporting again.
    if (!d || d->encerrado) return false;
    if (d->cancelar || d->linha >= d->linhas.size()) {
        encerrar();
        return false;
    }
    const Estado::Linha& l = d->linhas[d->linha];
    const QString nome = QStringLiteral("line %1 (%2)").arg(QString::number(l.id, 'f', 0), l.descricao);
    db::Query& mainTable = d->mainTable;
    constexpr int kPorLinha = int(std::size(kRelatorios));
    // Zero means this line has just been reached: its openings are loaded once, then kept for all
    // three reports.
    if (d->relatorio == 0) {
        ChamberOpeningController& lista = *d->lista;
        lista.selecionarLinha(l.id);
        lista.setDataAbate(m_dia);
        // Only the openings that exist: the archive reads and writes nothing.
        lista.carregar();
        // A line without openings counts its three files as done and moves to the next line within
        // the same step.
        if (mainTable.isEmpty()) {
            if (d->informar) d->informar(QStringLiteral("%1: no chamber openings on %2, nothing written").arg(nome, data(m_dia)));
            d->feitos += kPorLinha;
            ++d->linha;
            return true;
        }
        // Every opening of the line, as if all were marked in the list.
        d->relatorios.aberturasDaLinhaEDia();
        d->relatorios.idLinhaProducao = l.id;
        d->relatorios.dataAbate = m_dia;
    }
    const Relatorio& r = kRelatorios[d->relatorio];
    const QString caminho = QDir(m_pasta).filePath(nomeArquivo(l.id, l.descricao, m_dia, QString::fromLatin1(r.nome)));
    d->relatorios.preenchido = r.preenchido;
    SheetPrintOptions o;
    o.checagem = r.checagem;
    // bkpSQL is passed each time because it keeps Q_RelatorioItem's markers intact. QSaveFile
    // replaces the target only on commit, so a failed export leaves no partial file.
    d->relatorios.executar(d->relatorios.bkpSQL, o, [&](report::Report& rel) {
        QSaveFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly)) falhar(QStringLiteral("cannot write %1: %2").arg(caminho, arquivo.errorString()));
        if (!report::Engine::exportPdf(rel, arquivo)) {
            arquivo.cancelWriting();
            falhar(QStringLiteral("cannot write %1").arg(caminho));
        }
        if (!arquivo.commit()) falhar(QStringLiteral("cannot write %1: %2").arg(caminho, arquivo.errorString()));
    });
    // Recorded only after a successful commit.
    d->escritos << caminho;
    ++d->feitos;
    if (d->informar) d->informar(QStringLiteral("%1: written %2").arg(nome, caminho));
    // After the last report the line is finished; resetting to 0 makes the next line load its own
    // openings.
    if (++d->relatorio >= kPorLinha) {
        d->relatorio = 0;
        ++d->linha;
    }
    return true;
}

void DayArchive::encerrar()
{
    d->encerrado = true;
    if (!d->informar) return;
    const QStringList& escritos = d->escritos;
    // The "stopped" message appears only if the cancel came with lines still left; a cancel after
    // the last line is reported as a complete run.
    if (d->cancelar && d->linha < d->linhas.size())
        d->informar(QStringLiteral("stopped: %1 files written for %2 in %3").arg(escritos.size()).arg(data(m_dia)).arg(m_pasta));
    else
        d->informar(escritos.isEmpty() ? QStringLiteral("nothing written: no line has chamber openings on %1").arg(data(m_dia))
                                       : QStringLiteral("%1 files written for %2 in %3").arg(escritos.size()).arg(data(m_dia)).arg(m_pasta));
}

void DayArchive::cancelar()
{
    if (d) d->cancelar = true;
}

// True only when a cancel actually ended the run before all lines were done.
bool DayArchive::cancelado() const { return d && d->cancelar && d->encerrado && d->linha < d->linhas.size(); }

int DayArchive::feitos() const { return d ? d->feitos : 0; }

// Three per line, counting lines that turn out to have no openings.
int DayArchive::total() const { return d ? int(d->linhas.size() * std::size(kRelatorios)) : 0; }

QStringList DayArchive::escritos() const { return d ? d->escritos : QStringList(); }

} // namespace zanto::ph
