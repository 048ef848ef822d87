/*
 * Runs a second-copy reprint as a chain of callbacks, with no nested loop. btnSegundaViaClick
 * suspends the reader and the screen asks for a login. aposLogin checks the user's right, the
 * screen asks for quarters and port, and aposEscolha validates the port. imprimirMarcados then
 * prints each ticked half, concluir queues the messages, and finalizar ends every run.
 * m_emAndamento blocks a second click until finalizar, and each callback holds a QPointer so it is
 * skipped if the controller is gone. Q_ParametroGado is opened once and shared by preview and
 * printing.
 */
#include "ph/SecondCopyController.h"

#include "ph/CarcassEntryController.h"

#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "labels/EtiquetaUi.h"
#include "labels/FieldListLayout.h"
#include "labels/LabelError.h"
#include "labels/LayoutZpl.h"
#include "labels/PrinterPort.h"
#include "labels/TEtiqueta.h"
#include "labels/TGeraEtiquetaTesteira.h"

#include <QPointer>
#include <QTimer>
#include <memory>

namespace zanto::ph {

using db::FieldType;
using db::Query;

namespace {

const int kFonte = 27;

// Ids go to buscaValor as text with 15 significant digits, so a layout id of 42.0 is looked up as
// "42".
QString idText(double id) { return QString::number(id, 'g', 15); }

} // namespace

SecondCopyController::SecondCopyController(CarcassEntryController* itens, SecondCopyScreen* tela, labels::EtiquetaUi* ui, QObject* parent)
    : QObject(parent), m_itens(itens), m_tela(tela), m_ui(ui)
{
    // The CASE makes a zero or null label count read as 1. NVL makes an unset layout,
    // print-location flag or new-layout flag read as 0, which the code treats as not set.
    Q_ParametroGado = new Query(db::kDataBase, this);
    Q_ParametroGado->setObjectName(QStringLiteral("Q_ParametroGado"));
    Q_ParametroGado->sql()
        << QStringLiteral("SELECT p.codigo_empresa, NVL(p.layout_etiqueta_classificacao, 0) LAYOUT_ETIQUETA_CLASSIFICACAO,")
        << QStringLiteral("       CASE WHEN NVL(p.quantidade_etiquetas, 0) = 0 THEN 1 ELSE p.quantidade_etiquetas END QUANTIDADE_ETIQUETAS,")
        << QStringLiteral("       NVL(p.local_imp_etq_rastreabilidade, 0) local_imp_etq_rastreabilidade, NVL(l.novo_layout, 0) novo_layout")
        << QStringLiteral("  FROM zanto_pec.parametros p")
        << QStringLiteral("  LEFT JOIN zanto_ven.layout_exp l ON l.id_layout_exp = p.layout_etiqueta_classificacao")
        << QStringLiteral(" WHERE p.codigo_empresa = :codigo_empresa");
    Q_Sql = new Query(db::kDataBase, this);
    Q_Sql->setObjectName(QStringLiteral("Q_Sql"));
    Q_Campos = new Query(db::kDataBase, this);
    Q_Campos->setObjectName(QStringLiteral("Q_Campos"));
    Q_Campos->sql() << labels::fieldListSql();
    // Until the form replaces it, settings are read for the current company.
    empresaLinha = [] { return module::empresaAtual(); };
}

bool SecondCopyController::temPermissaoSegundaVia(const QString& usuario)
{
    Query q(db::kDataBase);
    q.sql() << QStringLiteral("SELECT PERMITE_IMPRESSAO_2_VIA FROM ZANTO_RH.FUNCIONARIO WHERE USERNAME = :USERNAME");
    q.paramByName(QStringLiteral("USERNAME")).setAsString(usuario);
    q.open();
    // Only a row whose flag is exactly 1 grants the right. No row, a null flag or any other value
    // refuses it.
    return !q.isEmpty() && !q.field(0).isNull() && q.field(0).asFloat() == 1;
}

QStringList SecondCopyController::lotesMarcados(const Query& q)
{
    QStringList lotes;
    // A closed query gives an empty list instead of failing in fieldByName.
    if (!q.active()) return lotes;
    const int sel = q.fieldByName(QStringLiteral("SELECIONADO")).index();
    const int lote = q.fieldByName(QStringLiteral("LOTE_SEQ_BANDA")).index();
    // The tick is compared as trimmed text, so a padded "1" still counts as ticked.
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.fieldValue(r, sel).toString().trimmed() == QLatin1String("1")) lotes << q.fieldValue(r, lote).toString();
    return lotes;
}

void SecondCopyController::btnSegundaViaClick()
{
    const Query& itens = *m_itens->Q_Historico_Abertura_Camara_Item;
    // A click while a run is open, or with no items, is ignored. The flag set next is cleared only
    // in finalizar.
    if (m_emAndamento || !itens.active() || itens.isEmpty()) return;
    m_emAndamento = true;
    // Emitted before any early return, so every path that later reaches finalizar pairs it with
    // encerrado.
    Q_EMIT leitorSuspenso();
    // Nothing ticked is said before any password or port is asked for.
    if (m_tela->lotesMarcados().isEmpty()) {
        Q_EMIT jaPesou();
        mensagens({nadaMarcado()}, [this] { finalizar(); });
        return;
    }
    QPointer<SecondCopyController> self(this);
    // The login is answered later. The weak pointer drops the answer if the controller has been
    // destroyed by then.
    m_tela->pedirLogin([self](bool conectou, const QString& usuario) {
        if (self) self->aposLogin(conectou, usuario);
    });
}

void SecondCopyController::aposLogin(bool conectou, const QString& usuario)
{
    // A cancelled login ends the run with no message.
    if (!conectou) {
        finalizar();
        return;
    }
    bool permitido = false;
    try {
        permitido = temPermissaoSegundaVia(usuario);
    } catch (const std::exception& e) {
        qWarning("second copy: %s", e.what());
    }
    if (!permitido) {
        mensagens({tr("Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!")},
                  [this] { finalizar(); });
        return;
    }
    QPointer<SecondCopyController> self(this);
    m_tela->escolherImpressao(
        [self](const std::optional<labels::EscolhaEtiqueta>& escolha) {
            if (self) self->aposEscolha(escolha);
        },
        [self](const labels::EscolhaEtiqueta& escolha) { return self ? self->preview(escolha) : labels::LabelPreview{}; });
}

void SecondCopyController::aposEscolha(const std::optional<labels::EscolhaEtiqueta>& escolha)
{
    // The choice dialog was closed without OK, so the run ends quietly.
    if (!escolha) {
        finalizar();
        return;
    }
    // Only a port of the station: a typo would otherwise become a file of that name.
    if (!labels::isLabelPort(escolha->porta)) {
        Q_EMIT jaPesou();
        mensagens({tr("Porta de Impressora Inválida (%1)! Selecione uma das portas da lista.").arg(escolha->porta)}, [this] { finalizar(); });
        return;
    }
    // Port and choice are kept as members because imprimirEtiquetaGarrao reads them from there.
    porta = escolha->porta;
    this->escolha = *escolha;
    try {
        // A database error here is shown to the operator and ends the run before anything is
        // printed.
        escolha->gravarClausulaIn();
    } catch (const db::DbError& e) {
        mensagens({e.message()}, [this] { finalizar(); });
        return;
    }
    imprimirMarcados();
}

void SecondCopyController::imprimirMarcados()
{
    Query& q = *m_itens->Q_Historico_Abertura_Camara_Item;
    const QString kId = QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM");
    // The current item's id is remembered so the grid can be put back after locate has moved it
    // through the ticked rows.
    const QVariant lembrado = q.isEmpty() ? QVariant() : q.fieldByName(kId).value();
    int pedidos = 0;
    QStringList semEtiqueta;
    bool erro = false, semLayout = false;
    try {
        for (const QString& lote : m_tela->lotesMarcados()) {
            // A ticked lot no longer found in the list is skipped, counting neither as requested
            // nor as empty.
            if (!q.locate(QStringLiteral("LOTE_SEQ_BANDA"), {lote})) continue;
            const LabelRequest r = imprimirEtiquetaGarrao();
            if (r == LabelRequest::NoLayout) {
                // A missing layout applies to every lot, so the loop stops at the first one.
                semLayout = erro = true;
                break;
            }
            if (r == LabelRequest::NothingToPrint) semEtiqueta << lote;
            else ++pedidos;
        }
        // After an error the grid stays on the row where printing stopped.
        if (!erro && !lembrado.isNull()) q.locate(kId, {lembrado});
    } catch (const labels::LabelError& e) {
        qWarning("second copy: %s %s", qPrintable(e.message()), qPrintable(e.detail()));
        erro = true;
    } catch (const std::exception& e) {
        qWarning("second copy: %s", e.what());
        erro = true;
    }
    // TempSQL is cleared on every path, including errors thrown from the loop.
    TempSQL.clear();
    concluir(erro, semLayout, pedidos, semEtiqueta);
}

QString SecondCopyController::nadaMarcado()
{
    return tr("É Necessário Selecionar uma etiqueta para a Impressão da Segunda Via!");
}

// Builds the closing messages in order: error, then success, then the halves with no label. For
// example, 2 requests plus lot L3 with no label give the success text, then the no-label text with
// L3 after a carriage return. With 0 requests and no empty halves, as when no ticked lot was
// located, the nothing-ticked text is repeated.
void SecondCopyController::concluir(bool erro, bool semLayout, int pedidos, const QStringList& semEtiqueta)
{
    QList<Message> textos;
    if (erro) textos << tr("Erro na Impressão da Etiqueta!");
    if (pedidos > 0) textos << Message(tr("Etiqueta Gerada com Sucesso!"), module::MessageKind::Success);
    if (!semEtiqueta.isEmpty()) {
        // Beside labels that were requested, the halves that had none are named.
        QString texto = tr("Nenhuma Etiqueta a Imprimir para as Peças e Bandas Selecionadas!");
        // The lot list is appended only beside successes. When nothing was requested, only the
        // general text is shown.
        if (pedidos > 0) texto += QLatin1Char('\r') + semEtiqueta.join(QStringLiteral(", "));
        textos << texto;
    } else if (pedidos == 0) {
        textos << nadaMarcado();
    }
    // jaPesou marks any run that ended in error or printed nothing.
    if (erro || pedidos == 0) Q_EMIT jaPesou();
    auto resto = [this, textos] { mensagens(textos, [this] { finalizar(); }); };
    // With a missing layout, the warning box comes first and the queued messages follow when it
    // closes.
    if (!semLayout) {
        resto();
        return;
    }
    QPointer<SecondCopyController> self(this);
    m_tela->aviso(tr("É necessário informar o layout e quantidade de etiquetas a ser impressa no programa \"Parâmetros Compra de Gado\" !"),
                  [self, resto] {
                      if (self) resto();
                  });
}

// Shows the messages one at a time and calls depois after the last one. With an empty list, or no
// message UI, it calls depois at once and shows nothing.
void SecondCopyController::mensagens(QList<Message> textos, std::function<void()> depois)
{
    if (textos.isEmpty() || !m_ui) {
        depois();
        return;
    }
    const Message m = textos.takeFirst();
    QPointer<SecondCopyController> self(this);
    // Goes on from the event loop once the box is closed (or gone with its window).
    std::shared_ptr<void> token(nullptr, [self, textos, depois](void*) {
        if (self) QTimer::singleShot(0, self.data(), [self, textos, depois] {
            if (self) self->mensagens(textos, depois);
        });
    });
    m_ui->exibirMensagem(m.text, kFonte, true, m.kind, labels::Resposta(std::move(token)));
}

void SecondCopyController::finalizar()
{
    // Every end of a run passes here, so the login dialog is released and a new click is accepted
    // again.
    m_tela->liberarLogin();
    m_emAndamento = false;
    Q_EMIT encerrado();
}

void SecondCopyController::ligarParametros(Query& q, int linha)
{
    const Query& item = *m_itens->Q_Historico_Abertura_Camara_Item;
    // With linha < 0 the current row is read; otherwise the row at linha is read without moving
    // the grid.
    auto valor = [&item, linha](const char* campo) {
        const db::Field& f = item.fieldByName(QLatin1String(campo));
        return linha < 0 ? f.value() : item.fieldValue(linha, f.index());
    };
    auto set = [&q](const char* nome, FieldType tipo, const QVariant& v) {
        // Parameters absent from the layout's SQL are skipped, so a layout may use any subset of
        // them.
        db::Param* p = q.params().find(QLatin1String(nome));
        if (!p) return;
        p->setDataType(tipo);
        p->setValue(v);
    };
    // Numbers are bound as double, and null stays null instead of becoming 0.
    auto numero = [](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toDouble()); };
    // The label is keyed either by the weighing id or by badge and company, as the company's
    // setting says. DATA_ABATE is bound in both cases.
    if (Q_ParametroGado->fieldByName(QStringLiteral("local_imp_etq_rastreabilidade")).asFloat() != 0) {
        set("ID_CARCACA_PESAGEM", FieldType::Float, numero(valor("ID_CARCACA_PESAGEM")));
        set("DATA_ABATE", FieldType::DateTime, valor("DATA_ABATE"));
    } else {
        set("CRACHA", FieldType::String, valor("CRACHA").toString());
        set("DATA_ABATE", FieldType::DateTime, valor("DATA_ABATE"));
        set("EMPRESA", FieldType::Float, numero(valor("CODIGO_EMPRESA")));
    }
}

void SecondCopyController::abrirParametroGado()
{
    // While open it is not reread, so the preview and every printed lot use the same settings row.
    if (Q_ParametroGado->active()) return;
    const QVariant empresa = empresaLinha ? empresaLinha() : QVariant();
    Q_ParametroGado->paramByName(QStringLiteral("codigo_empresa")).setDataType(FieldType::Float);
    // A missing company binds null, which matches no row and therefore reads as no layout.
    Q_ParametroGado->paramByName(QStringLiteral("codigo_empresa")).setValue(empresa.isNull() ? QVariant() : QVariant(empresa.toDouble()));
    Q_ParametroGado->open();
}

labels::LabelPreview SecondCopyController::preview(const labels::EscolhaEtiqueta& choice)
{
    labels::LabelPreview out;
    const QString nothing = tr("Nenhuma Etiqueta a Imprimir para as Peças e Bandas Selecionadas!");
    try {
        // The first ticked row, read where it is: the grid's current row stays.
        const Query& itens = *m_itens->Q_Historico_Abertura_Camara_Item;
        const QString lote = m_tela->lotesMarcados().value(0);
        int row = -1;
        // The ticked row is found by scanning instead of locate, so opening the preview never
        // moves the grid.
        if (itens.active() && !lote.isEmpty()) {
            const int col = itens.fieldByName(QStringLiteral("LOTE_SEQ_BANDA")).index();
            for (int r = 0; r < itens.recordCount() && row < 0; ++r)
                if (itens.fieldValue(r, col).toString() == lote) row = r;
        }
        if (row < 0) {
            out.message = tr("É Necessário Selecionar uma etiqueta para a Impressão da Segunda Via!");
            return out;
        }
        abrirParametroGado();
        const double idLayout = Q_ParametroGado->isEmpty() ? 0 : Q_ParametroGado->fieldByName(QStringLiteral("LAYOUT_ETIQUETA_CLASSIFICACAO")).asFloat();
        if (idLayout == 0) {
            out.message = tr("É necessário informar o layout e quantidade de etiquetas a ser impressa no programa \"Parâmetros Compra de Gado\" !");
            return out;
        }
        const QVariant sqlLayout = module::buscaValor(QStringLiteral("zanto_ven.layout_exp"), QStringLiteral("SQL"), QStringLiteral("ID_LAYOUT_EXP"),
                                                      {}, idText(idLayout));
        const QString sqlEtiqueta = sqlLayout.isNull() ? QString() : sqlLayout.toString();
        Query dados(db::kDataBase);
        auto abrir = [&](const QString& sql) {
            dados.close();
            dados.sql().clear();
            dados.sql() << sql;
            ligarParametros(dados, row);
            dados.open();
        };
        // The first pass runs the unfiltered SQL only to read BANDA and ORIGEM from its first row.
        // filtrarQuartosBandas needs those to narrow the statement to the chosen quarters and
        // bands.
        abrir(sqlEtiqueta);
        if (dados.isEmpty()) {
            out.message = nothing;
            return out;
        }
        dados.first();
        const db::Field* banda = dados.findField(QStringLiteral("BANDA"));
        const db::Field* origem = dados.findField(QStringLiteral("ORIGEM"));
        // banda != nullptr tells the filter whether the layout's rows have a band column at all.
        const QString filtrado = labels::filtrarQuartosBandas(sqlEtiqueta, banda != nullptr, banda ? banda->asString() : QString(),
                                                              origem ? origem->asString() : QString(), choice);
        abrir(filtrado);
        if (dados.isEmpty()) {
            out.message = nothing;
            return out;
        }
        const QString codigo = labels::printerResolutionCode();
        out.dpi = labels::resolutionDpi(codigo);
        // Template layouts are filled from the first row. Field-list layouts are rebuilt into a
        // statement over the filtered SQL, and the lines of one row are joined with CR LF.
        if (Q_ParametroGado->fieldByName(QStringLiteral("novo_layout")).asFloat() != 0) {
            dados.first();
            out.text = labels::fillLabel(labels::readZplLayout(idLayout, codigo).templ, dados).toUtf8();
        } else {
            Query campos(db::kDataBase);
            campos.sql() << labels::fieldListSql();
            campos.paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
            campos.open();
            labels::FieldListStatement comando(labels::FieldListStatement::Variant::Lean);
            for (campos.first(); !campos.eof(); campos.next()) comando.add(campos, dados);
            abrir(comando.sql(filtrado));
            // What the port gets for the first row: a line per register.
            for (const QString& linha : labels::fieldListLines(dados, 1)) out.text += linha.toUtf8() + "\r\n";
        }
        // Output made only of blanks counts as no label.
        if (out.text.trimmed().isEmpty()) out.message = nothing;
    } catch (const labels::LabelError& e) {
        out.message = e.message();
    } catch (const db::DbError& e) {
        out.message = e.message();
    } catch (const std::exception& e) {
        out.message = QString::fromUtf8(e.what());
    }
    return out;
}

SecondCopyController::LabelRequest SecondCopyController::imprimirEtiquetaGarrao()
{
    abrirParametroGado();
    const double idLayout = Q_ParametroGado->isEmpty() ? 0 : Q_ParametroGado->fieldByName(QStringLiteral("LAYOUT_ETIQUETA_CLASSIFICACAO")).asFloat();
    if (idLayout == 0) return LabelRequest::NoLayout;
    // An unset count already reads 1 here, because of the CASE in the settings query.
    const int copias = int(Q_ParametroGado->fieldByName(QStringLiteral("QUANTIDADE_ETIQUETAS")).asFloat());
    const QVariant sqlLayout = module::buscaValor(QStringLiteral("zanto_ven.layout_exp"), QStringLiteral("SQL"), QStringLiteral("ID_LAYOUT_EXP"),
                                                  {}, idText(idLayout));
    QString sqlEtiqueta = sqlLayout.isNull() ? QString() : sqlLayout.toString();

    auto abrir = [this](const QString& sql) {
        Q_Sql->close();
        Q_Sql->sql().clear();
        Q_Sql->sql() << sql;
        // Binds from the grid's current row, where imprimirMarcados has placed this lot.
        ligarParametros(*Q_Sql);
        Q_Sql->open();
    };
    abrir(sqlEtiqueta);
    if (Q_Sql->isEmpty()) return LabelRequest::NothingToPrint;
    Q_Sql->first();
    const db::Field* banda = Q_Sql->findField(QStringLiteral("BANDA"));
    const db::Field* origem = Q_Sql->findField(QStringLiteral("ORIGEM"));
    const QString filtrado = labels::filtrarQuartosBandas(sqlEtiqueta, banda != nullptr, banda ? banda->asString() : QString(),
                                                          origem ? origem->asString() : QString(), escolha);
    // The statement is reopened only when the filter changed it; otherwise the rows of the first
    // run stand.
    if (filtrado != sqlEtiqueta) {
        sqlEtiqueta = filtrado;
        // Nothing is sent, nor reported as sent, when no label is of the chosen quarters and bands.
        abrir(sqlEtiqueta);
        if (Q_Sql->isEmpty()) return LabelRequest::NothingToPrint;
    }

    const Query& item = *m_itens->Q_Historico_Abertura_Camara_Item;
    const bool porPesagem = Q_ParametroGado->fieldByName(QStringLiteral("local_imp_etq_rastreabilidade")).asFloat() != 0;
    if (Q_ParametroGado->fieldByName(QStringLiteral("novo_layout")).asFloat() != 0) {
        // The request carries its choice (in its statement), copies and port from here on.
        labels::TEtiqueta e;
        e.imprimeTesteira = true;
        e.geraLoteEntrada = false;
        e.validaTesteira = false;
        e.qtdEtiquetas = copias;
        e.sqlFixaImpressao = sqlEtiqueta;
        e.portaImpressora = porta;
        e.idLayoutImpressao = idLayout;
        // The same keys that ligarParametros binds, chosen by the same
        // local_imp_etq_rastreabilidade setting.
        e.dataAbate = item.fieldByName(QStringLiteral("DATA_ABATE")).value();
        if (porPesagem) {
            e.idCarcacaPesagem = item.fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).value();
        } else {
            e.cracha = item.fieldByName(QStringLiteral("CRACHA")).asString();
            e.codigoEmpresa = item.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
        }
        labels::TGeraEtiquetaTesteira::CriarEtq(e, false, m_ui);
        return LabelRequest::Requested;
    }

    // Field-list layouts are written here, on this thread, without the label lock.
    QStringList linhas;
    try {
        labels::FieldListStatement comando(labels::FieldListStatement::Variant::Lean);
        Q_Campos->close();
        Q_Campos->paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
        Q_Campos->open();
        for (Q_Campos->first(); !Q_Campos->eof(); Q_Campos->next()) comando.add(*Q_Campos, *Q_Sql);
        // TempSQL holds the combined statement only while it runs. It is cleared right after, or
        // in the catch below on failure.
        TempSQL = comando.sql(sqlEtiqueta);
        abrir(TempSQL);
        // All copies are gathered before the port is opened, so a query failure writes nothing. At
        // least one copy is made even when the count reads 0 or less.
        for (int c = 0; c < qMax(1, copias); ++c) linhas << labels::fieldListLines(*Q_Sql);
        TempSQL.clear();
        labels::PortaTexto saida(porta);
        for (const QString& linha : std::as_const(linhas)) saida.escreverLinha(linha);
        saida.fechar();
    } catch (...) {
        TempSQL.clear();
        try {
            module::registrarUsoLayout(db::kDataBase, idLayout);
        } catch (...) {
        }
        throw;
    }
    // The layout use is recorded after a successful write.
    module::registrarUsoLayout(db::kDataBase, idLayout);
    return LabelRequest::Requested;
}

} // namespace zanto::ph
