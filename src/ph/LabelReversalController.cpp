/*
 * Holds the label reversal dialog's state: which entry (reader or manual) and which choice (last
 * weighing or label) is active, the label shown, and whether OK is enabled. Both ways of choosing
 * a label end in carregarEtiqueta, which fills the details from Q_Etiqueta and records the
 * slaughter record and band. Confirmation checks that same open Q_Etiqueta row in recusa before
 * estornar calls the ERP and reopens the station's rows. Every change is published through
 * estadoAlterado so the dialog can redraw.
 */
#include "ph/LabelReversalController.h"
#include "db/ModuleDatabaseName.h"
#include "db/Database.h"
#include "ph/CarcassEntryController.h"
#include "ph/EstacaoPesagem.h"

#include <QDateTime>
#include <QSqlQuery>

namespace zanto::ph {

namespace {


bool soDigitos(const QString& t)
{
    // An empty string is refused, so a code too short to reach a position fails; only the ASCII
    // digits 0 to 9 pass.
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A field as the details show it: dates without a time of day show the date only.
QString texto(const db::Field& f)
{
    if (f.isNull()) return {};
    const QVariant v = f.value();
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
        const QDateTime d = f.asDateTime();
        // A value at exactly midnight is taken as a plain date and shown as dd/MM/yyyy alone; any
        // other time keeps its hours, minutes and seconds.
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy")) : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    bool ok = false;
    const double n = v.toDouble(&ok);
    // Numbers print with up to 15 significant digits, so a record id such as 1234567890123 comes
    // out whole rather than in exponent form. Strings that merely parse as numbers keep their own
    // text, so leading zeros survive.
    if (ok && v.typeId() != QMetaType::QString) return QString::number(n, 'g', 15);
    return f.asString();
}

// Null becomes zero, so the checks in recusa treat a missing flag or order as not set.
double numero(const db::Field& f) { return f.isNull() ? 0.0 : f.asFloat(); }

} // namespace

LabelReversalController::Codigo LabelReversalController::lerCodigo(const QString& entrada)
{
    // Positions 2 to 14 are the slaughter record, 15 the band.
    const QString t = entrada.trimmed();
    // The first character is not checked. For "X12345678901234" the record is "1234567890123" and
    // the band "4"; characters past the fifteenth are ignored, and a code under 15 characters
    // leaves the band empty and fails.
    const QString id = t.mid(1, 13);
    const QString banda = t.mid(14, 1);
    Codigo c;
    if (!soDigitos(id) || !soDigitos(banda)) return c;
    c.idRegistroAbate = id.toDouble();
    c.banda = banda.toInt();
    c.ok = true;
    return c;
}

LabelReversalController::LabelReversalController(EstacaoPesagem& estacao, QObject* parent) : QObject(parent), m_estacao(estacao)
{
    Q_Etiqueta = new db::Query(db::kDataBase, this);
    Q_Etiqueta->setObjectName(QStringLiteral("Q_Etiqueta"));
    Q_Etiqueta->sql()
        << QStringLiteral("SELECT DISTINCT q.id_registro_abate numero_caixa, p.codigo_produto, p.descricao, l.numero_lote, l.data_producao,")
        << QStringLiteral("       1 quantidade, h.peso_bruto, h.peso_liquido, h.tara tara_total, l.usuario_criacao, q.banda, q.origem,")
        << QStringLiteral("       l.cancelado, l.id_tabela_pcp, q.id_registro_abate, NVL(pd.id_pesagem_desossa, 0) etq_lida_desossa")
        << QStringLiteral("  FROM zanto_pcp.quarteio q")
        << QStringLiteral("  JOIN zanto_pec.historico_abertura_camara_item h ON h.id_registro_abate = q.id_registro_abate AND h.banda = q.banda")
        << QStringLiteral("       AND h.id_historico_abertura_camara = :id_historico_abertura_camara")
        << QStringLiteral("  JOIN zanto_pec.registro_abate r ON r.id_registro_abate = q.id_registro_abate")
        << QStringLiteral("  JOIN zanto_pec.especie_gado e ON e.id_especie_gado = r.id_especie")
        << QStringLiteral("  JOIN zanto_ven.produto p ON p.sequencial_produto = e.sequencial_produto")
        << QStringLiteral("  LEFT JOIN zanto_pcp.lote_entrada l ON l.id_lote_entrada = q.id_lote_entrada")
        << QStringLiteral("  LEFT JOIN zanto_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote")
        << QStringLiteral("  LEFT JOIN zanto_pec.pesagem_desossa pd ON pd.id_lote_entrada = l.id_lote_entrada")
        << QStringLiteral(" WHERE q.id_registro_abate = :id_registro_abate AND q.banda = :banda AND q.data_estorno IS NULL")
        << QStringLiteral("   AND NVL(l.expedido, 0) = 0 AND l.id_gancheira IS NULL AND l.id_item_pedido_lote IS NULL")
        << QStringLiteral(" ORDER BY l.numero_lote");
    // Each parameter starts at zero; carregarEtiqueta binds all three again before every open.
    Q_Etiqueta->paramByName(QStringLiteral("id_registro_abate")).setAsFloat(0);
    Q_Etiqueta->paramByName(QStringLiteral("banda")).setAsFloat(0);
    Q_Etiqueta->paramByName(QStringLiteral("id_historico_abertura_camara")).setAsFloat(0);
}

bool LabelReversalController::leitorPermitido() const
{
    // Any TipoLeitor other than "L" allows the reader entry, an empty one included.
    return m_estacao.parametroPeriferico().TipoLeitor != QLatin1String("L");
}

void LabelReversalController::iniciar()
{
    selecionarEntrada(leitorPermitido() ? Entrada::Leitor : Entrada::Manual);
}

void LabelReversalController::limparDetalhes()
{
    m_detalhes = Detalhes();
    // Nothing shown, nothing to reverse.
    m_ok = false;
}

void LabelReversalController::selecionarEntrada(Entrada e)
{
    // Asking for the reader entry at a keyboard-reader station is ignored, leaving the entry, the
    // code and the details as they were.
    if (e == Entrada::Leitor && !leitorPermitido()) return;
    m_entrada = e;
    m_codigo.clear();
    Q_EMIT codigoAlterado(m_codigo);
    limparDetalhes();
    if (e == Entrada::Leitor) {
        // The last weighing is shown without its choice being selected.
        ultimaPesagem();
    } else {
        // Only the manual entry marks the choice; with the reader entry m_modo keeps its earlier
        // value.
        m_modo = Modo::UltimaPesagem;
        ultimaPesagem();
    }
    Q_EMIT estadoAlterado();
}

void LabelReversalController::selecionarModo(Modo m)
{
    // Nenhum cannot be chosen, and choosing the current mode again does nothing, so pressing F2
    // twice does not reload.
    if (m == m_modo || m == Modo::Nenhum) return;
    m_modo = m;
    if (m == Modo::UltimaPesagem) ultimaPesagem();
    else etiqueta();
    Q_EMIT estadoAlterado();
}

void LabelReversalController::ultimaPesagem()
{
    // Cleared first so that, when no weighing is found, no earlier record and band are left for
    // confirmation or loteSeqBanda.
    m_idRegistroAbate = 0;
    m_banda = 0;
    db::Database& db = db::Database::get(db::kDataBase);
    // Picks the newest (MAX id_quarteio) quartering of this opening created by the current
    // database user (USER) with origin 'H' and not yet reversed.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT q.id_registro_abate, q.banda FROM zanto_pcp.quarteio q"
                       " LEFT JOIN zanto_pcp.lote_entrada l ON l.id_lote_entrada = q.id_lote_entrada"
                       " WHERE q.id_quarteio = (SELECT MAX(q2.id_quarteio) FROM zanto_pcp.quarteio q2, zanto_pec.historico_abertura_camara_item h"
                       "   WHERE q2.usuario_criacao = USER AND q2.data_estorno IS NULL AND q2.origem = 'H'"
                       "     AND h.id_hist_abertura_camara_item = q2.id_hist_abertura_camara_item"
                       "     AND h.id_historico_abertura_camara = :id_historico_abertura_camara)"),
        {db::Param(QStringLiteral("id_historico_abertura_camara"), db::FieldType::Float, m_estacao.idHistoricoAberturaCamara())});
    if (q.next()) {
        // The band goes first, as carregarEtiqueta takes it: column 1 is the band and column 0 the
        // record.
        carregarEtiqueta(q.value(1).toInt(), q.value(0).toDouble());
    } else {
        limparDetalhes();
        Q_EMIT estadoAlterado();
    }
}

void LabelReversalController::etiqueta()
{
    m_codigo.clear();
    Q_EMIT codigoAlterado(m_codigo);
    limparDetalhes();
    Q_EMIT estadoAlterado();
}

void LabelReversalController::pesquisar(const QString& entrada)
{
    if (m_entrada != Entrada::Manual) return;
    m_codigo = entrada;
    // Details are cleared and OK disabled before the lookup, so an empty or invalid code leaves
    // nothing to reverse.
    limparDetalhes();
    Q_EMIT estadoAlterado();
    if (entrada.trimmed().isEmpty()) return;
    const Codigo c = lerCodigo(entrada);
    if (!c.ok) {
        Q_EMIT mensagem(tr("Código de Barras inválido! "), module::MessageKind::Error);
        return;
    }
    carregarEtiqueta(c.banda, c.idRegistroAbate);
}

void LabelReversalController::aplicarCodigoLido(const QString& lido)
{
    const QString t = lido.trimmed();
    // A read that is blank after trimming is ignored and keeps the current code.
    if (t.isEmpty()) return;
    m_codigo = t;
    Q_EMIT codigoAlterado(t);
    pesquisar(t);
}

bool LabelReversalController::carregarEtiqueta(int banda, double idRegistroAbate)
{
    db::Query& q = *Q_Etiqueta;
    // Closed before rebinding so that open runs with the new parameters.
    q.close();
    q.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(idRegistroAbate);
    q.paramByName(QStringLiteral("banda")).setAsFloat(banda);
    q.paramByName(QStringLiteral("id_historico_abertura_camara")).setAsFloat(m_estacao.idHistoricoAberturaCamara());
    q.open();
    if (q.isEmpty()) {
        limparDetalhes();
        Q_EMIT estadoAlterado();
        // Set before the signal, so reader codes that arrive while the box is up are dropped until
        // avisoFechado.
        m_avisoAberto = true;
        Q_EMIT etiquetaInexistente(tr("Número de Etiqueta inexistente!"));
        return false;
    }
    // Several rows may match, ordered by numero_lote; the details come from the first, the one
    // with the lowest lot number.
    q.first();
    Detalhes d;
    const qint64 produto = q.fieldByName(QStringLiteral("codigo_produto")).asInteger();
    // The product code is zero-padded to five digits: 42 gives "00042 - " followed by the
    // description.
    d.produto = QStringLiteral("%1").arg(produto, 5, 10, QLatin1Char('0')) + QStringLiteral(" - ") + q.fieldByName(QStringLiteral("descricao")).asString();
    d.lote = texto(q.fieldByName(QStringLiteral("numero_lote")));
    d.dataProducao = texto(q.fieldByName(QStringLiteral("data_producao")));
    d.quantidade = texto(q.fieldByName(QStringLiteral("quantidade")));
    d.serie = texto(q.fieldByName(QStringLiteral("numero_caixa")));
    d.pesoBruto = texto(q.fieldByName(QStringLiteral("peso_bruto")));
    d.tara = texto(q.fieldByName(QStringLiteral("tara_total")));
    d.pesoLiquido = texto(q.fieldByName(QStringLiteral("peso_liquido")));
    d.usuario = texto(q.fieldByName(QStringLiteral("usuario_criacao")));
    m_detalhes = d;
    m_ok = true;
    // The record and band are taken from the row found, not from the arguments.
    m_idRegistroAbate = q.fieldByName(QStringLiteral("id_registro_abate")).asFloat();
    m_banda = int(q.fieldByName(QStringLiteral("banda")).asInteger());
    Q_EMIT estadoAlterado();
    return true;
}

QString LabelReversalController::loteSeqBanda() const
{
    if (!m_ok) return {};
    // The half is looked up in the station's own loaded rows, not in the database, by a linear
    // scan on record and band; an inactive query or no match gives an empty string.
    const db::Query& q = *m_estacao.itens()->Q_Historico_Abertura_Camara_Item;
    if (!q.active()) return {};
    const int id = q.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).index();
    const int banda = q.fieldByName(QStringLiteral("BANDA")).index();
    const int lote = q.fieldByName(QStringLiteral("LOTE_SEQ_BANDA")).index();
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.fieldValue(r, id).toDouble() == m_idRegistroAbate && q.fieldValue(r, banda).toInt() == m_banda)
            return q.fieldValue(r, lote).toString().trimmed();
    return {};
}

QString LabelReversalController::perguntaConfirmacao() const
{
    const QString qual = m_modo == Modo::UltimaPesagem ? tr("Última Pesagem") : tr("Etiqueta Informada");
    const QString lote = loteSeqBanda();
    // Without a lot the question names only the choice, as "Confirma o estorno da Última
    // Pesagem?".
    if (lote.isEmpty()) return tr("Confirma o estorno da ") + qual + QStringLiteral("?");
    return tr("Confirma o estorno da %1, Lote/Sequência/Banda %2?").arg(qual, lote);
}

QString LabelReversalController::recusa() const
{
    const db::Query& q = *Q_Etiqueta;
    const QString origem = q.fieldByName(QStringLiteral("origem")).asString();
    // The checks run in this order and the first that applies is the answer: origin in another
    // module, already read at deboning, cancelled, and then a different order.
    if (origem == QLatin1String("E")) return tr("Etiqueta gerada pela Expedição. Efetue o estorno pela Expedição!!");
    if (origem == QLatin1String("R")) return tr("Etiqueta gerada pela Recepção Produto. Efetue o estorno pela Recepção!!");
    if (origem == QLatin1String("G")) return tr("Etiqueta gerada na Gancheira. Efetue o estorno na Tela de Pesagem Gancheira!");
    if (numero(q.fieldByName(QStringLiteral("etq_lida_desossa"))) > 0)
        return tr("Não é possível fazer o estorno, pois a etiqueta já foi lida na Desossa!");
    if (numero(q.fieldByName(QStringLiteral("cancelado"))) == 1) return tr("Esta etiqueta está cancelada no sistema!");
    const double op = numero(q.fieldByName(QStringLiteral("id_tabela_pcp")));
    const double ativa = m_estacao.idTabelaPcp();
    // A mismatch counts only when both orders are known: label order 120 against active 118 is
    // refused, but a label order of 0 or no active order passes.
    if (op != ativa && op != 0 && ativa != 0)
        return tr("Não é possível estornar! Etiqueta não foi produzida na OP ") + QString::number(ativa, 'g', 15) + tr(", pertence a OP ")
               + QString::number(op, 'g', 15) + tr(" do dia ") + texto(q.fieldByName(QStringLiteral("data_producao")));
    return {};
}

void LabelReversalController::tomarLeitor()
{
    // Only a serial reader is borrowed; with any other type the dialog never receives codigoLido.
    if (m_estacao.parametroPeriferico().TipoLeitor != QLatin1String("S")) return;
    m_estacao.tomarLeitor(this, [this](const QString& texto) {
        // Tested on each read, so a code that arrives while the operator is being asked something
        // is discarded, not queued.
        if (!aguardandoOperador()) Q_EMIT codigoLido(texto);
    });
}

void LabelReversalController::devolverLeitor()
{
    m_estacao.devolverLeitor(this);
}

void LabelReversalController::pedirConfirmacao()
{
    // A second OK while the question is open would ask it twice; it is ignored.
    if (!m_ok || m_perguntando) return;
    m_perguntando = true;
    Q_EMIT confirmacaoPedida(perguntaConfirmacao());
}

bool LabelReversalController::confirmar(bool sim)
{
    // Cleared first so that any answer, even one refused below, lets the question be asked again.
    m_perguntando = false;
    // Q_Etiqueta must still hold the loaded row, because recusa reads its origin and flags.
    if (!m_ok || !sim || !Q_Etiqueta->active() || Q_Etiqueta->isEmpty()) return false;
    if (const QString r = recusa(); !r.isEmpty()) {
        Q_EMIT mensagem(r, module::MessageKind::Error);
        return false;
    }
    // With no active order the reversal stops; the station has already shown its own message.
    if (!m_estacao.buscarOPTendalAtiva()) return false;
    estornar();
    return true;
}

void LabelReversalController::estornar()
{
    db::Query bloco(db::kDataBase);
    // The block commits itself, so the reversal is kept whatever transaction the caller may have
    // open.
    bloco.sql() << QStringLiteral("begin")
                << QStringLiteral("  zanto_pcp.pkg_quarteio.estorna_quart_aut_abert_camara(:id_registro_abate, :banda);")
                << QStringLiteral("  commit;")
                << QStringLiteral("end;");
    bloco.paramByName(QStringLiteral("id_registro_abate")).setAsFloat(m_idRegistroAbate);
    bloco.paramByName(QStringLiteral("banda")).setAsFloat(m_banda);
    bloco.execSQL();

    CarcassEntryController* itens = m_estacao.itens();
    // The rows are reopened so the grid drops the reversed weights; when any remain, the first is
    // put into edit mode.
    itens->abrirItens();
    db::Query& linhas = *itens->Q_Historico_Abertura_Camara_Item;
    if (!linhas.isEmpty()) {
        linhas.first();
        linhas.edit();
    }
    Q_EMIT mensagem(tr("Estorno de Etiqueta realizado com sucesso!"), module::MessageKind::Success);
}

} // namespace zanto::ph
