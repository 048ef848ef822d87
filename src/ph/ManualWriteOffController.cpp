/*
 * Carries out the manual write-off of cold weights on the marked rows of the chamber-item query
 * held by the station's item controller. confirmar checks the operator's answer, the justification
 * and the percentage, then baixar walks the rows. Each marked half gets its net weight from
 * pesoLiquido, its edited row applied, an optional reversal of earlier quarters, a weighing record
 * and the justification, all inside one transaction per half. When a half fails, the row is read
 * again and its earlier values are put back from a snapshot. Messages and progress leave as
 * signals, and a guard object restores the controls, the atualizandoPH flag and the cursor on
 * every exit.
 */
#include "ph/ManualWriteOffController.h"
#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ph/CarcassEntryController.h"
#include "ph/EstacaoPesagem.h"
#include "ph/GravaPesagem.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace zanto::ph {

namespace {


// A null database value counts as zero, so a missing weight or flag compares as 0 instead of
// failing a conversion.
double numero(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The columns a write-off changes on the row, as they were before it.
const char* const kColunas[] = {"USUARIO_BAIXA", "TIPO_PESAGEM", "DATA_BAIXA", "PESO_LIQUIDO", "QUEBRA_MANUAL", "PESO_BRUTO",
                                "TARA", "ID_TABELA_PCP_TENDAL", "NOME_TERMINAL", "JUSTIFICATIVA"};

// Snapshot of the kColunas values of one row, kept in kColunas order so that valor can find a
// column by its position.
struct Antes {
    QVariantList valores;
    void guardar(db::Query& q)
    {
        // Reads the query's current record, so guardar must run while the half being written off
        // is the current row.
        for (const char* c : kColunas) valores << q.fieldByName(QString::fromLatin1(c)).value();
    }
    QVariant valor(const char* coluna) const
    {
        // Linear search by name. A name not in kColunas, or a snapshot never filled, yields a null
        // QVariant.
        for (size_t i = 0; i < std::size(kColunas); ++i)
            if (qstrcmp(kColunas[i], coluna) == 0) return valores.value(int(i));
        return {};
    }
};

// Turns a captured exception into message text: a DbError gives its own message, a std::exception
// its what() read as UTF-8, and anything else an empty string.
QString textoErro(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const db::DbError& x) {
        return x.message();
    } catch (const std::exception& x) {
        return QString::fromUtf8(x.what());
    } catch (...) {
    }
    return QString();
}

} // namespace

// The station is held by reference and must outlive the controller.
ManualWriteOffController::ManualWriteOffController(EstacaoPesagem& estacao, QObject* parent) : QObject(parent), m_estacao(estacao) {}

bool ManualWriteOffController::usuarioPermiteBaixaManual(const QString& usuario)
{
    db::Query q(db::kDataBase);
    q.sql() << QStringLiteral("SELECT /*PRG #7843*/ PERMITE_BAIXA_CARCACA_MANUAL")
            << QStringLiteral("  FROM ZANTO_RH.FUNCIONARIO")
            << QStringLiteral(" WHERE USERNAME = :USUARIO");
    q.paramByName(QStringLiteral("USUARIO")).setAsString(usuario);
    q.open();
    // No employee row reads as no right.
    return !q.isEmpty() && numero(q.fieldByName(QStringLiteral("PERMITE_BAIXA_CARCACA_MANUAL")).value()) == 1;
}

// Example: pesoAbate 120 and percentual 2.5 give quebra 2.5 × 120 / 100 = 3, so the result is 117.
double ManualWriteOffController::pesoLiquido(double pesoAbate, double percentual)
{
    // Multiplication first, in extended precision, as the plant computes it.
    const long double quebra = static_cast<long double>(percentual) * static_cast<long double>(pesoAbate) / 100.0L;
    return static_cast<double>(static_cast<long double>(pesoAbate) - quebra);
}

QString ManualWriteOffController::perguntaConfirmacao()
{
    return tr("Confirma a atualização dos Pesos Resfriados das carcaças selecionadas?");
}

void ManualWriteOffController::gravarJustificativa(const QString& texto, double idItem)
{
    // No commit of its own: the justification belongs to the half's transaction.
    db::Query q(db::kDataBase);
    q.sql() << QStringLiteral("begin")
            << QStringLiteral("  update ZANTO_PEC.historico_abertura_camara_item set JUSTIFICATIVA = :JUSTIFIACATIVA")
            << QStringLiteral("   where ID_HIST_ABERTURA_CAMARA_ITEM = :ID_HIST_ABERTURA_CAMARA_ITEM;")
            << QStringLiteral("end;");
    q.paramByName(QStringLiteral("JUSTIFIACATIVA")).setAsString(texto);
    // The id is bound as a float, like every other id in this file.
    q.paramByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).setAsFloat(idItem);
    q.execSQL();
}

ManualWriteOffController::Resultado ManualWriteOffController::confirmar(bool sim, double percentual, const QString& justificativa)
{
    // Checks run in order: cancellation, then the justification, then the percentage, so only the
    // first failing check is reported.
    if (!sim) return Resultado::Cancelado;
    // A justification made only of whitespace counts as empty.
    if (justificativa.trimmed().isEmpty()) {
        Q_EMIT mensagem(tr("É Necessário Informar uma Justificativa!"), 27);
        return Resultado::JustificativaVazia;
    }
    // Written negated so that NaN fails as well; 0 and 90 pass, 90.5 fails.
    if (!(percentual >= 0 && percentual <= kQuebraMaxima)) {
        Q_EMIT mensagem(tr("É Necessário Informar a Quebra entre os percentuais de 0 a 90!"), 27);
        return Resultado::PercentualInvalido;
    }
    // Concluido is returned even when no row was marked; only the message tells the operator.
    if (!baixar(percentual, justificativa)) Q_EMIT mensagem(tr("É Necessário Selecionar os Registros para a Baixa!"), 27);
    return Resultado::Concluido;
}

// Returns whether any marked row was met; it returns false without touching anything when the
// query is not open.
bool ManualWriteOffController::baixar(double p, const QString& justificativa)
{
    CarcassEntryController* itens = m_estacao.itens();
    db::Query& q = *itens->Q_Historico_Abertura_Camara_Item;
    if (!q.active()) return false;
    db::Database& db = q.database();
    // The field index is taken once, so marks can be read by row without moving the cursor.
    const int iSel = q.fieldByName(QStringLiteral("SELECIONADO")).index();
    int total = 0;
    // Marked rows are counted before the loop, because a successful write-off clears SELECIONADO
    // and the progress total must stay fixed.
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.fieldValue(r, iSel).toInt() == 1) ++total;

    // The current row's id is remembered so the cursor can return to it afterwards; it stays null
    // on an empty query.
    const QVariant lembrado = q.isEmpty() ? QVariant() : q.fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).value();
    q.first();
    q.disableControls();
    // A pH written back by the saving rules must not reload the rows (and drop the marks).
    const bool atualizando = itens->atualizandoPH;
    itens->atualizandoPH = false;
    // Its destructor runs on every way out, including the break and any exception: it restores the
    // flag, re-enables the controls and relocates the remembered row only in Browse state. A
    // failing locate is swallowed.
    struct Fim {
        db::Query& q;
        CarcassEntryController* itens;
        bool atualizando;
        QVariant lembrado;
        ~Fim()
        {
            itens->atualizandoPH = atualizando;
            q.enableControls();
            try {
                if (!lembrado.isNull() && q.state() == db::Query::State::Browse)
                    q.locate(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM"), {lembrado.toDouble()});
            } catch (...) {
            }
        }
    } fim{q, itens, atualizando, lembrado};

    bool selecionado = false;
    int feitos = 0;
    if (total > 0) Q_EMIT progresso(0, total);
    for (int r = 0; r < q.recordCount(); ++r) {
        // Each row is made current, because field reads, edit and post all act on the current row.
        q.moveTo(r);
        if (q.fieldByName(QStringLiteral("SELECIONADO")).asInteger() != 1) continue;
        selecionado = true;
        // A row that is already written off stops the whole loop. Halves processed before it stay
        // written off, and a row of type "M" is not caught here, so it may be written off again.
        if (numero(q.fieldByName(QStringLiteral("PESO_LIQUIDO")).value()) > 0 && q.fieldByName(QStringLiteral("TIPO_PESAGEM")).asString() == QLatin1String("B")) {
            Q_EMIT mensagem(tr("Operação não permitida! Existem registros já baixados selecionados!"), 27);
            break;
        }
        const double idItem = q.fieldByName(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM")).asFloat();
        const double idRegistro = q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).asFloat();
        const int banda = int(q.fieldByName(QStringLiteral("BANDA")).asInteger());
        // The snapshot is taken before any field changes; it is the source for the restore when
        // the half fails.
        Antes antes;
        antes.guardar(q);
        std::exception_ptr erro;
        // Set only for a db::Abort, whose reason the saving rules already told the operator.
        bool silencioso = false;
        {
            // One transaction per half, ended at the close of this block, so a failure affects
            // only the current half.
            db::Transaction t(db);
            try {
                const double tara = m_estacao.tara();
                const double liquido = pesoLiquido(numero(q.fieldByName(QStringLiteral("PESO_ABATE")).value()), p);
                // A half written off before gets its earlier quarters reversed first: the ERP
                // never quarters a half twice.
                QSqlQuery gravado = db.exec(QStringLiteral("SELECT tipo_pesagem, peso_liquido FROM zanto_pec.historico_abertura_camara_item "
                                                           "WHERE id_hist_abertura_camara_item = :id"),
                                            {db::Param(QStringLiteral("id"), db::FieldType::Float, idItem)});
                // Reads what the table holds, not the edited row: only an "M" row with a positive
                // stored weight counts as written off before.
                const bool rebaixa = gravado.next() && gravado.value(0).toString() == QLatin1String("M") && numero(gravado.value(1)) > 0;
                // The statement is finished before the same connection runs the edit, the reversal
                // and the weighing.
                gravado.finish();

                q.edit();
                q.fieldByName(QStringLiteral("USUARIO_BAIXA")).setValue(module::usuarioAtual());
                q.fieldByName(QStringLiteral("TIPO_PESAGEM")).setValue(QStringLiteral("M"));
                q.fieldByName(QStringLiteral("DATA_BAIXA")).setValue(module::dataServidor());
                q.fieldByName(QStringLiteral("PESO_LIQUIDO")).setValue(liquido);
                q.fieldByName(QStringLiteral("QUEBRA_MANUAL")).setValue(p);
                // Gross weight is tare plus net. Example: tare 2 and net 117 give 119.
                q.fieldByName(QStringLiteral("PESO_BRUTO")).setValue(tara + liquido);
                q.fieldByName(QStringLiteral("TARA")).setValue(tara);
                q.fieldByName(QStringLiteral("ID_TABELA_PCP_TENDAL")).setValue(m_estacao.idTabelaPcp());
                // The mark is cleared so that the half is not picked again.
                q.fieldByName(QStringLiteral("SELECIONADO")).setValue(0);
                q.fieldByName(QStringLiteral("NOME_TERMINAL")).setValue(m_estacao.nomeTerminal());
                q.fieldByName(QStringLiteral("JUSTIFICATIVA")).setValue(justificativa);
                q.post();
                // The row is sent inside the open transaction, ahead of the reversal, the weighing
                // record and the justification.
                q.applyUpdates();

                if (rebaixa) {
                    db::Query estorno(db::kDataBase);
                    estorno.sql() << QStringLiteral("begin")
                                  << QStringLiteral("  zanto_pcp.pkg_quarteio.estorna_quart_aut_abert_camara(:id_registro_abate, :banda);")
                                  << QStringLiteral("end;");
                    estorno.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(idRegistro);
                    estorno.paramByName(QStringLiteral("banda")).setAsFloat(banda);
                    estorno.execSQL();
                }
                gravarPesagem(idItem, tara + liquido, liquido, tara, idRegistro, banda);
                gravarJustificativa(justificativa, idItem);
                // Commits only after every step has succeeded; any throw before this point rolls
                // all of them back.
                t.commit();
            } catch (const db::Abort&) {
                // Refused by the saving rules, which said why.
                t.rollback();
                silencioso = true;
                erro = std::current_exception();
            } catch (...) {
                t.rollback();
                erro = std::current_exception();
            }
        }
        // A refusal of the saving rules has already put the row back as it was.
        if (erro && silencioso && q.state() == db::Query::State::Browse) erro = nullptr;
        if (erro) {
            if (!silencioso) Q_EMIT mensagem(tr("Erro: ") + textoErro(erro), 16);
            // The half gets back what the rollback left in the table: read it again, so that
            // the write-back below starts from what is stored.
            try {
                // A failing refresh is ignored, and the restore goes on from the row as it is.
                q.refreshRecord(QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM"));
            } catch (...) {
            }
            // A row still in Edit after a failed post receives the restored values on that same
            // pending edit.
            if (q.state() == db::Query::State::Browse) q.edit();
            const bool eraManual = antes.valor("TIPO_PESAGEM").toString() == QLatin1String("M");
            for (const char* c : kColunas) q.fieldByName(QString::fromLatin1(c)).setValue(antes.valor(c));
            // A half that was not manual before goes back to type "B" with its write-off fields
            // emptied, while its weights and tare come from the snapshot.
            if (!eraManual) {
                q.fieldByName(QStringLiteral("USUARIO_BAIXA")).clear();
                q.fieldByName(QStringLiteral("TIPO_PESAGEM")).setValue(QStringLiteral("B"));
                q.fieldByName(QStringLiteral("DATA_BAIXA")).clear();
                q.fieldByName(QStringLiteral("QUEBRA_MANUAL")).clear();
                q.fieldByName(QStringLiteral("ID_TABELA_PCP_TENDAL")).clear();
                q.fieldByName(QStringLiteral("NOME_TERMINAL")).clear();
            }
            // The restore is posted without applyUpdates, unlike the write-off path above.
            q.post();
        }
        // Progress counts every marked half, including those that failed.
        Q_EMIT progresso(++feitos, total);
    }
    return selecionado;
}

// Drops a pending edit or insert, then reopens edit on the current row unless the query is empty.
void ManualWriteOffController::cancelar()
{
    db::Query& q = *m_estacao.itens()->Q_Historico_Abertura_Camara_Item;
    if (!q.active()) return;
    if (q.state() == db::Query::State::Edit || q.state() == db::Query::State::Insert) q.cancel();
    if (!q.isEmpty()) q.edit();
}

} // namespace zanto::ph
