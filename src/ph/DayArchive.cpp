#include "ph/DayArchive.h"
#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ph/ChamberOpeningController.h"
#include "ph/ChamberOpeningReports.h"
#include "report/Engine.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace zanto::ph {

namespace {

[[noreturn]] void falhar(const QString& mensagem)
{
    throw std::runtime_error(mensagem.simplified().toStdString());
}

QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

struct Relatorio {
    const char* nome;
    int preenchido;
    bool checagem;
};
// The filled map first: the report the plant keeps.
const Relatorio kRelatorios[] = {{"filled", 1, false}, {"collection", 0, false}, {"checking", 1, true}};

} // namespace

DayArchive::DayArchive(const QDate& dia, const QString& pasta) : m_dia(dia), m_pasta(pasta) {}

QString DayArchive::nomeArquivo(double idLinha, const QString& descricaoLinha, const QDate& dia, const QString& relatorio)
{
    // The description only helps a person find the file: letters without accents and digits.
    QString slug;
    for (const QChar c : descricaoLinha.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.isMark()) continue;
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) slug += c;
        else if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-'))) slug += QLatin1Char('-');
    }
    slug = slug.left(40);
    while (slug.endsWith(QLatin1Char('-'))) slug.chop(1);
    QString relatorioSeguro;
    for (const QChar c : relatorio)
        if (c.isLetterOrNumber() && c.unicode() < 128) relatorioSeguro += c;
    QString linha = QStringLiteral("line-") + QString::number(idLinha, 'f', 0);
    if (!slug.isEmpty()) linha += QLatin1Char('-') + slug;
    return QStringLiteral("%1_%2_%3.pdf").arg(linha, dia.toString(QStringLiteral("yyyy-MM-dd")), relatorioSeguro);
}

QStringList DayArchive::gravar(const Report& informar)
{
    if (!m_dia.isValid()) falhar(QStringLiteral("invalid date: use dd/mm/yyyy"));
    if (m_pasta.isEmpty()) falhar(QStringLiteral("no folder to write to"));
    QDir pasta(m_pasta);
    if (QFileInfo::exists(m_pasta) && !QFileInfo(m_pasta).isDir()) falhar(QStringLiteral("%1 is not a folder").arg(m_pasta));
    if (!pasta.exists() && !QDir().mkpath(m_pasta)) falhar(QStringLiteral("cannot create the folder %1").arg(m_pasta));
    if (!QFileInfo(m_pasta).isWritable()) falhar(QStringLiteral("cannot write to the folder %1").arg(m_pasta));

    // The lines as the chamber-opening list offers them to this session.
    db::Query mainTable(db::kDataBase);
    db::UpdateSql upd;
    ChamberOpeningController lista(&mainTable, &upd);
    lista.abrirLinhas();
    struct Linha {
        double id;
        QString descricao;
    };
    QVector<Linha> linhas;
    for (lista.Q_LinhaProducao->first(); !lista.Q_LinhaProducao->eof(); lista.Q_LinhaProducao->next())
        linhas.append({lista.Q_LinhaProducao->fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat(),
                       lista.Q_LinhaProducao->fieldByName(QStringLiteral("DESCRICAO")).asString()});

    QStringList escritos;
    ChamberOpeningReports relatorios;
    for (const Linha& l : linhas) {
        const QString nome = QStringLiteral("line %1 (%2)").arg(QString::number(l.id, 'f', 0), l.descricao);
        lista.selecionarLinha(l.id);
        lista.setDataAbate(m_dia);
        lista.localizar();
        if (mainTable.isEmpty()) {
            if (informar) informar(QStringLiteral("%1: no chamber openings on %2, nothing written").arg(nome, data(m_dia)));
            continue;
        }
        // Every opening of the line, as if all were marked in the list; one commit.
        db::runInTransaction(mainTable.database(), [&] {
            module::limparClausulaIn(0);
            for (mainTable.first(); !mainTable.eof(); mainTable.next())
                module::inserirClausulaIn(0, mainTable.fieldByName(QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).value());
        });
        relatorios.idLinhaProducao = l.id;
        relatorios.dataAbate = m_dia;
        for (const Relatorio& r : kRelatorios) {
            const QString caminho = pasta.filePath(nomeArquivo(l.id, l.descricao, m_dia, QString::fromLatin1(r.nome)));
            relatorios.preenchido = r.preenchido;
            SheetPrintOptions o;
            o.checagem = r.checagem;
            relatorios.executar(relatorios.bkpSQL, o, [&](report::Report& rel) {
                QSaveFile arquivo(caminho);
                if (!arquivo.open(QIODevice::WriteOnly)) falhar(QStringLiteral("cannot write %1: %2").arg(caminho, arquivo.errorString()));
                if (!report::Engine::exportPdf(rel, arquivo)) {
                    arquivo.cancelWriting();
                    falhar(QStringLiteral("cannot write %1").arg(caminho));
                }
                if (!arquivo.commit()) falhar(QStringLiteral("cannot write %1: %2").arg(caminho, arquivo.errorString()));
            });
            escritos << caminho;
            if (informar) informar(QStringLiteral("%1: written %2").arg(nome, caminho));
        }
    }
    if (informar)
        informar(escritos.isEmpty() ? QStringLiteral("nothing written: no line has chamber openings on %1").arg(data(m_dia))
                                    : QStringLiteral("%1 files written for %2 in %3").arg(escritos.size()).arg(data(m_dia)).arg(m_pasta));
    return escritos;
}

} // namespace zanto::ph
