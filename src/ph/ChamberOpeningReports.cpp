/*
 * Lays out two printable sheets for chamber openings and runs them over database queries: a pH map
 * of each opening's halves (filled with measured items, or a blank collection sheet of the
 * carcasses hanging in the chamber) and a pH checking sheet with totals by outcome. The
 * constructor builds five queries from SQL text and both report layouts. Band handlers reopen
 * per-opening queries as the engine walks the master list, whose groups are chambers. executar
 * wraps a run: preparar opens the master list, installs the item SQL with its markers replaced
 * and, for checking, swaps in the checking totals; encerrar restores the totals SQL however the
 * run ends. gravarPlanilhasPdf has the server create a line's openings for a day, fills the key
 * list with them and exports one sheet to PDF.
 */
#include "ph/ChamberOpeningReports.h"
#include "core/U_ZANTO.h"
#include "db/ModuleDatabaseName.h"
#include "db/Transaction.h"
#include "report/Engine.h"
#include "report/TextFormat.h"

#include <QDateTime>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace zanto::ph {

using report::Band;
using report::Element;
using report::PrintContext;
using report::Report;

namespace {

// The sheets are the plant's inspection records: Portuguese whatever the screens' language
// (only the page numbers follow it).
QString u(const char* s) { return QString::fromUtf8(s); }

// Works on a copy; a size of zero or less keeps the element's current point size, so the caller
// can ask for bold alone.
Element negrito(Element e, double pontos = 0)
{
    e.font.setBold(true);
    if (pontos > 0) e.font.setPointSizeF(pontos);
    return e;
}

// Sets the size on a copy with no check, unlike negrito.
Element tamanho(Element e, double pontos)
{
    e.font.setPointSizeF(pontos);
    return e;
}

// Captions are as wide as their text in their font (a translation may be longer), and each
// value starts a little after its caption.
constexpr double kFolgaTexto = 0.8;
// Gap from a caption's right edge to the left edge of its value.
constexpr double kRotuloAteValor = 1.5;
// Gap after a value before the next pair's caption on the same line.
constexpr double kEntrePares = 5;
// Step down when pairs wrap; paresEmLinha also adds it once below the last line.
constexpr double kAlturaLinha = 6;

// Measures each newline-separated line in the element's own font and keeps the widest, so a
// two-line caption is as wide as its longer line; kFolgaTexto is added so the text does not touch
// the edge.
double largura(const Element& e)
{
    double maior = 0;
    for (const QString& linha : e.text.split(QLatin1Char('\n'))) maior = std::max(maior, report::Engine::textWidth(linha, e.font));
    return maior + kFolgaTexto;
}

// A bold caption at (x, y), sized to its text.
Element rotulo(const QString& nome, double x, double y, const QString& texto, double pontos = 0)
{
    // Width starts at zero and is measured only after the bold and size are set, so the
    // measurement uses the font that prints.
    Element e = negrito(Element::label(nome, {x, y, 0, 5}, texto), pontos);
    e.rect.setWidth(largura(e));
    return e;
}

// A caption and the field it introduces; `amostra` is the widest value the field shows.
struct Par {
    QString nomeRotulo, texto;
    QString nomeValor, campo, formato;
    // Only its width counts: in the value's font it sets the value's width, e.g. "00/00/0000
    // 00:00:00" for a date-time field.
    QString amostra;
};

// Pairs one after the other from x along a line, going on under it when the width is used
// up; returns where the last line ends below.
double paresEmLinha(Band& b, double x, double y, double largura, const QVector<Par>& pares)
{
    // Left edge where the next caption goes; it resets to x on each wrap.
    double cx = x;
    for (const Par& p : pares) {
        Element r = rotulo(p.nomeRotulo, cx, y, p.texto);
        // Its x is set later, once the caption's final position is known.
        Element v = Element::dataText(p.nomeValor, {0, y, 0, 5}, p.campo, p.formato);
        const double lv = report::Engine::textWidth(p.amostra, v.font) + kFolgaTexto;
        // Wraps only when the pair is not first on its line (cx > x), so a pair wider than the
        // whole width still lands on the current line instead of leaving an empty one. Example: x
        // 0, width 100, cx 70, caption 20, value 15: 70 + 20 + 1.5 + 15 = 106.5 > 100, so it moves
        // to x 0, y + 6.
        if (cx > x && cx + r.rect.width() + kRotuloAteValor + lv > x + largura) {
            cx = x;
            y += kAlturaLinha;
            r.rect.moveTo(cx, y);
        }
        v.rect = QRectF(r.rect.right() + kRotuloAteValor, y, lv, 5);
        b.add(r);
        b.add(v);
        // The next pair starts kEntrePares after this value's right edge.
        cx = v.rect.right() + kEntrePares;
    }
    // y is the top of the last line used; e.g. one line at y 7 returns 13, which the callers use
    // as the band's height or the next line's y.
    return y + kAlturaLinha;
}

// A column of an item sub-report: its bold caption over a small centred data text.
struct ColunaItem {
    // Suffix of both element names: "ppLabel" + nome for the caption and "ppDBText" + nome for the
    // value.
    const char* nome;
    const char* titulo;
    const char* campo;
    // Position and width inside one column of the sub-report, shared by caption and value so they
    // line up.
    double x, largura;
    const char* formato;
};

// Each column becomes a bold 7-point centred caption in the column header and a 7-point centred
// data text with the same x and width in the detail band.
void adicionarColunas(Report& sub, std::initializer_list<ColunaItem> colunas)
{
    for (const ColunaItem& c : colunas) {
        Element t = negrito(Element::label(QStringLiteral("ppLabel") + QString::fromLatin1(c.nome), {c.x, 0, c.largura, 7}, u(c.titulo),
                                           Qt::AlignHCenter),
                            7);
        // Lets a caption such as "Lote/Seq./\nBanda/" break across the 7-high box.
        t.wordWrap = true;
        sub.columnHeader.add(t);
        sub.detail.add(tamanho(Element::dataText(QStringLiteral("ppDBText") + QString::fromLatin1(c.nome), {c.x, 0, c.largura, 4},
                                                 QString::fromLatin1(c.campo), QString::fromLatin1(c.formato), Qt::AlignHCenter),
                               7));
    }
}

// The halves of each opening as a sub-report in columns, hosted by the report's detail band;
// `aoImprimir` reopens the items of the opening about to print.
std::shared_ptr<Report> itensEmColunas(Report& r, double w, report::DataSource* itens, int colunas, const char* sub, const char* cabecalho,
                                       const char* detalheSub, const char* detalhe, std::initializer_list<ColunaItem> cols,
                                       std::function<void(const PrintContext&)> aoImprimir)
{
    // Shared: the caller keeps it in a member and the host element holds it too.
    auto si = std::make_shared<Report>();
    si->name = QString::fromLatin1(sub);
    // A pointer to the caller's data-source member; abrirItens reassigns that member, so the
    // sub-report reads the newly opened query without the layout being rebuilt.
    si->data = itens;
    si->columns = colunas;
    si->columnHeader.name = QString::fromLatin1(cabecalho);
    si->columnHeader.type = Band::Type::ColumnHeader;
    si->columnHeader.height = 8;
    si->detail.name = QString::fromLatin1(detalheSub);
    si->detail.height = 4;
    adicionarColunas(*si, cols);
    // The host is the main report's own detail band, renamed and one unit high: each master row
    // (one opening) prints only the sub-report.
    Band& det = r.detail;
    det.name = QString::fromLatin1(detalhe);
    det.height = 1;
    det.add(Element::sub(si->name, {0, 0, w, 1}, si));
    // Runs before each master row's detail prints, so aoImprimir opens that opening's items before
    // its columns print.
    det.beforePrint = [aoImprimir](Band&, const PrintContext& c) { aoImprimir(c); };
    return si;
}

// The checking sheet's destination handler compares SITUACAO with kAprovadas, so this text must
// match exactly what the totals SQL emits.
const QString kAprovadas = QStringLiteral("Número de Carcaças Aprovadas:");
const QString kAbateSanitario = QStringLiteral("Número de Carcaças Abate Sanitário:");
const QString kReprovadas = QStringLiteral("Número de Carcaças Reprovadas:");
const QString kSemPh = QStringLiteral("Número de Carcaças sem pH:");

// Lot sequence "00", slaughter sequence "0000", half letter.
const QString kLote = QStringLiteral("TRIM(TO_CHAR(l.sequencia, '00'))");
// Zero-padded slaughter sequence, trimmed of the sign space TO_CHAR leaves; with kLote, lot 3,
// sequence 42, half A reads "03-0042-A".
const QString kSeq = QStringLiteral("TRIM(TO_CHAR(r.sequencia_abate, '0000'))");
// The storage addresses of the chamber bound to :id_camara; a half is in the chamber when its
// address is one of them.
const QString kChamberAddresses =
    QStringLiteral("(SELECT e.id_endereco_almoxarifado FROM zanto_mat.endereco_almoxarifado e WHERE e.id_camara = :id_camara)");
// Slaughter records of the line on the day, compared by day through TRUNC; ":preenchido = 0" makes
// every branch built on it return rows only for a collection sheet.
const QString kRecordsOfDay = QStringLiteral(
    "  FROM zanto_pec.registro_abate r"
    "  JOIN zanto_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate"
    "  JOIN zanto_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado"
    "  LEFT JOIN zanto_pec.dia d ON d.id_dia = r.id_dia"
    " WHERE :preenchido = 0"
    "   AND o.id_linha_producao = :id_linha_producao"
    "   AND TRUNC(r.data_abate) = :data_abate");
// Each half hangs at its own address: half A at id_endereco_almoxarifado, half B at
// id_endereco_almoxarifado_b, which may lie in another chamber.
const QString kEnderecoA = QStringLiteral("r.id_endereco_almoxarifado");
// Half B's address column, used by the collection branches and totals with banda 2.
const QString kEnderecoB = QStringLiteral("r.id_endereco_almoxarifado_b");
// E.g. for kEnderecoB it yields "AND r.id_endereco_almoxarifado_b IN (SELECT ...)", restricting
// the records to halves B hanging in the chamber.
QString halfInChamber(const QString& endereco) { return QStringLiteral("   AND ") + endereco + QStringLiteral(" IN ") + kChamberAddresses; }

// One row per opening whose id is in the key list with key 0. The WHERE line is found and replaced
// by aberturasDaLinhaEDia through its key-list table name, so an edit to it must keep that text.
// The open and close times come as formatted text, and DATA is the opening's day for the checking
// header.
QStringList sqlRelatorio()
{
    return {QStringLiteral("SELECT h.id_historico_abertura_camara, h.id_linha_producao, h.id_camara, h.id_entidade_funcionario,"),
            QStringLiteral("       h.data_abate, TRUNC(h.data_abertura_camara) data,"),
            QStringLiteral("       TO_CHAR(h.data_fechamento_camara, 'DD/MM/YYYY HH24:MI:SS') data_fechamento_camara,"),
            QStringLiteral("       TO_CHAR(h.data_abertura_camara, 'DD/MM/YYYY HH24:MI:SS') data_abertura_camara,"),
            QStringLiteral("       h.sequencia_fechamento, h.sequencia_abertura, h.maturacao, l.descricao descricao_linha,"),
            QStringLiteral("       c.codigo_camara, c.descricao descricao_camara, e.codigo_entidade, NVL(e.nome, ' ') nome_entidade,"),
            QStringLiteral("       emp.codigo_empresa || ' - ' || emp.razao_social empresa,"),
            u("       'Serviço de Inspeção Federal - SIF ' || emp.sif sif, p.observacao_checagem_ph"),
            QStringLiteral("  FROM zanto_pec.historico_abertura_camara h"),
            QStringLiteral("  JOIN zanto_pcp.linha_producao l ON l.id_linha_producao = h.id_linha_producao"),
            QStringLiteral("  JOIN zanto_mat.camara c ON c.id_camara = h.id_camara"),
            QStringLiteral("  JOIN zanto_fis.empresa emp ON emp.codigo_empresa = l.codigo_empresa"),
            QStringLiteral("  LEFT JOIN zanto_pec.parametros p ON p.codigo_empresa = l.codigo_empresa"),
            QStringLiteral("  LEFT JOIN zanto_ven.entidade e ON e.id_entidade = h.id_entidade_funcionario"),
            QStringLiteral(" WHERE h.Id_Historico_Abertura_Camara IN (SELECT numero FROM zanto.clausula_in WHERE chave = 0)"),
            QStringLiteral(" ORDER BY c.descricao, h.sequencia_abertura, h.id_historico_abertura_camara")};
}

// The halves of one opening: its items (filled sheet) or the carcasses hanging in its chamber
// (collection sheet). The markers are replaced by the print dialog.
QStringList sqlRelatorioItem()
{
    // One collection branch per half letter: each record whose half hangs in the chamber, with no
    // pH and status "-", so the sheet prints blank rows to fill in by hand.
    auto ramoColeta = [](const char* banda, const QString& endereco) {
        const QString b = QString::fromLatin1(banda);
        return QStringList{
            QStringLiteral("        SELECT %1 || '-' || %2 || '-%3' lote_seq_banda, d.numero_dia, NULL valor_ph, '-' status,").arg(kLote, kSeq, b),
            QStringLiteral("               %1 lote, %2 || '%3' sequencia_abate").arg(kLote, kSeq, b),
            kRecordsOfDay + halfInChamber(endereco) + QStringLiteral(" /*FILTRO2*/")};
    };
    // The first branch reads the opening's items (only when :preenchido = 1), with banda 1 shown
    // as A and any other as B. DISTINCT drops repeated rows, and COUNT OVER gives total_cabecas
    // per chamber and status.
    QStringList s{
        QStringLiteral("SELECT y.*, COUNT(*) OVER (PARTITION BY y.descricao_camara, y.status) total_cabecas"),
        QStringLiteral("  FROM (SELECT DISTINCT x.lote_seq_banda, x.numero_dia, x.valor_ph, x.status, x.lote, x.sequencia_abate,"),
        QStringLiteral("               c.id_camara, c.codigo_camara, c.descricao descricao_camara"),
        QStringLiteral("          FROM ("),
        QStringLiteral("        SELECT %1 || '-' || %2 || '-' || CASE WHEN i.banda = 1 THEN 'A' ELSE 'B' END lote_seq_banda,").arg(kLote, kSeq),
        QStringLiteral("               d.numero_dia, i.valor_ph, i.resultado_classificacao status, %1 lote,").arg(kLote),
        QStringLiteral("               %1 || CASE WHEN i.banda = 1 THEN 'A' ELSE 'B' END sequencia_abate").arg(kSeq),
        QStringLiteral("          FROM zanto_pec.historico_abertura_camara_item i"),
        QStringLiteral("          JOIN zanto_pec.registro_abate r ON r.id_registro_abate = i.id_registro_abate"),
        QStringLiteral("          JOIN zanto_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate"),
        QStringLiteral("          LEFT JOIN zanto_pec.dia d ON d.id_dia = r.id_dia"),
        QStringLiteral("         WHERE :preenchido = 1 AND i.id_historico_abertura_camara = :Id_Historico_Abertura_Camara /*FILTRO2*/"),
        QStringLiteral("        UNION ALL")};
    // Only one side of the :preenchido test holds, so a run gets either the items or the two
    // collection branches.
    s << ramoColeta("A", kEnderecoA) << QStringLiteral("        UNION ALL") << ramoColeta("B", kEnderecoB);
    // Joins to the opening and its chamber, which must also be the :id_camara bound from the
    // master row.
    s << QStringLiteral("               ) x, zanto_pec.historico_abertura_camara h, zanto_mat.camara c")
      << QStringLiteral("         WHERE h.id_historico_abertura_camara = :Id_Historico_Abertura_Camara")
      << QStringLiteral("           AND c.id_camara = h.id_camara")
      << QStringLiteral("           AND c.id_camara = :id_camara) y")
      << QStringLiteral("/*FILTRO*/");
    return s;
}

// The halves counted by the totals: the opening's items or the chamber's carcasses, and the
// sanitary slaughters of the line, day and chamber. `status` and `maturacao` are expressions.
QStringList fontesTotais(const QString& statusItem, const QString& maturacaoItem, bool linhaNE)
{
    // Each row is one half. Items (filled) take the given status and maturation expressions, with
    // sem_ph 1 when no pH was read; collection records give half A as banda 1 and half B as banda
    // 2 with maturation 0. Sanitary slaughters of the line, day and chamber come as 'AS' with
    // ordem 2 in both modes, as that branch has no :preenchido test.
    QStringList s{
        QStringLiteral("SELECT %1 status, i.banda, %2 maturacao, 1 ordem, CASE WHEN i.valor_ph IS NULL THEN 1 ELSE 0 END sem_ph")
            .arg(statusItem, maturacaoItem),
        QStringLiteral("  FROM zanto_pec.historico_abertura_camara_item i"),
        QStringLiteral("  JOIN zanto_pec.historico_abertura_camara h ON h.id_historico_abertura_camara = i.id_historico_abertura_camara"),
        QStringLiteral("  JOIN zanto_pec.registro_abate r ON r.id_registro_abate = i.id_registro_abate"),
        QStringLiteral("  LEFT JOIN zanto_pcp.parametros pc ON pc.codigo_empresa = r.codigo_empresa"),
        QStringLiteral(" WHERE :preenchido = 1 AND i.id_historico_abertura_camara = :Id_Historico_Abertura_Camara"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT r.resultado_classificacao, 1, 0, 1, 0"),
        kRecordsOfDay + halfInChamber(kEnderecoA),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT r.resultado_classificacao, 2, 0, 1, 0"),
        kRecordsOfDay + halfInChamber(kEnderecoB),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT 'AS', 1, 0, 2, 0"),
        QStringLiteral("  FROM zanto_pec.abate_sanitario s"),
        QStringLiteral("  JOIN zanto_pec.lote_abate l ON l.id_lote_abate = s.id_lote_abate"),
        QStringLiteral("  JOIN zanto_pec.ordem_compra_gado o ON o.id_ordem_compra_gado = l.id_ordem_compra_gado"),
        QStringLiteral(" WHERE o.id_linha_producao = :id_linha_producao"),
        QStringLiteral("   AND TRUNC(o.data_abate) = :data_abate"),
        QStringLiteral("   AND s.id_endereco_almoxarifado IN ") + kChamberAddresses};
    // A row that counts nothing (banda 0) but, in the checking totals, falls on the approved line
    // (maturation 0, status not 'PH' or 'AS', sem_ph 0), so that line shows even with zero
    // approved halves.
    if (linhaNE) s << QStringLiteral("UNION ALL") << QStringLiteral("SELECT 'NE', 0, 0, 1, 0 FROM dual");
    return s;
}

// Per status it counts only rows with banda 1 and sums those counts over every group for
// qtde_total. Example: halves A with EX, EX, RE and one sanitary slaughter give EX 2, RE 1 (ordem
// 1), then "Abate Sanitário" 1, each with qtde_total 4.
QStringList sqlTotal()
{
    QStringList s{
        QStringLiteral("SELECT CASE WHEN x.status = 'AS' THEN '%1' ELSE x.status END status,").arg(u("Abate Sanitário")),
        QStringLiteral("       CASE WHEN x.status = 'EX' THEN '%1' WHEN x.status = 'AS' THEN '%2' ELSE '%3' END situacao,")
            .arg(kAprovadas, kAbateSanitario, kReprovadas),
        QStringLiteral("       SUM(CASE WHEN x.banda = 1 THEN 1 ELSE 0 END) quantidade,"),
        QStringLiteral("       SUM(SUM(CASE WHEN x.banda = 1 THEN 1 ELSE 0 END)) OVER () qtde_total,"),
        QStringLiteral("       CASE WHEN :preenchido = 1 THEN 1 ELSE 0 END Preenchido, x.ordem"),
        QStringLiteral("  FROM (")};
    // No 'NE' row here: the map lists only statuses that occur.
    s << fontesTotais(QStringLiteral("i.resultado_classificacao"), QStringLiteral("h.maturacao"), false);
    s << QStringLiteral("       ) x") << QStringLiteral(" GROUP BY x.status, x.ordem") << QStringLiteral(" ORDER BY x.ordem, x.status");
    return s;
}

// In a chamber without maturation a half out of the company's pH range is failed here,
// whatever its classification. Without a tolerance set the upper limit is ph_maximo, as the
// classification has it; the sum is rounded to the pH's two decimals (on SQLite 5.8 + 0.6 is
// 6.3999..., which would fail a half at the limit).
QStringList sqlTotalChecagem()
{
    // Example: ph_minimo 5.4, ph_maximo 5.8, tolerance 0.6 give an upper limit of ROUND(6.4, 2) =
    // 6.4; in a chamber without maturation a half at 6.5 becomes 'PH' and one at 6.4 keeps its
    // classification.
    const QString statusItem = QStringLiteral(
        "CASE WHEN h.maturacao = 0 AND (i.valor_ph < pc.ph_minimo OR i.valor_ph > ROUND(pc.ph_maximo + NVL(pc.ph_maximo_nao_maturado, 0), 2)) "
        "THEN 'PH' ELSE i.resultado_classificacao END");
    // A half without a pH is never approved: it has a line of its own.
    const QString aprovada = QStringLiteral("CASE WHEN x.sem_ph = 1 THEN '%1' ELSE '%2' END").arg(kSemPh, kAprovadas);
    // With maturation, 'EX' is approved (or "sem pH"), 'AS' sanitary and any other status failed;
    // without it, only 'PH' is failed, 'AS' is sanitary and any other status is approved (or "sem
    // pH"). Each row counts 1 only for banda 1.
    QStringList s{
        QStringLiteral("SELECT y.situacao, SUM(y.quantidade) quantidade, SUM(SUM(y.quantidade)) OVER () qtde_total,"),
        QStringLiteral("       CASE WHEN :preenchido = 1 THEN 1 ELSE 0 END Preenchido, MIN(y.ordem) ordem"),
        QStringLiteral("  FROM (SELECT CASE WHEN x.maturacao = 1 THEN"),
        QStringLiteral("                 CASE WHEN x.status = 'EX' THEN %1 WHEN x.status = 'AS' THEN '%2' ELSE '%3' END")
            .arg(aprovada, kAbateSanitario, kReprovadas),
        QStringLiteral("               ELSE"),
        QStringLiteral("                 CASE WHEN x.status = 'PH' THEN '%3' WHEN x.status = 'AS' THEN '%2' ELSE %1 END")
            .arg(aprovada, kAbateSanitario, kReprovadas),
        QStringLiteral("               END situacao,"),
        QStringLiteral("               CASE WHEN x.banda = 1 THEN 1 ELSE 0 END quantidade, x.ordem"),
        QStringLiteral("          FROM (")};
    // A half classified 'AS' is taken through the no-maturation branch, where it still lands on
    // the sanitary line; the 'NE' row is added.
    s << fontesTotais(statusItem, QStringLiteral("CASE WHEN i.resultado_classificacao = 'AS' THEN 0 ELSE h.maturacao END"), true);
    // Grouped by caption alone, so statuses sharing a caption add up; MIN(ordem) keeps the
    // sanitary line after the others.
    s << QStringLiteral("               ) x) y") << QStringLiteral(" GROUP BY y.situacao") << QStringLiteral(" ORDER BY MIN(y.ordem), y.situacao");
    return s;
}

// Distinct lots of the opening's items (filled) or of the day's records with either half in the
// chamber (collection), leaving out 'NE' classifications; NVL keeps records with no
// classification. The padded text sorts like the number up to 99.
QStringList sqlLotes()
{
    return {QStringLiteral("SELECT DISTINCT %1 lote").arg(kLote),
            QStringLiteral("  FROM zanto_pec.historico_abertura_camara_item i"),
            QStringLiteral("  JOIN zanto_pec.registro_abate r ON r.id_registro_abate = i.id_registro_abate"),
            QStringLiteral("  JOIN zanto_pec.lote_abate l ON l.id_lote_abate = r.id_lote_abate"),
            QStringLiteral(" WHERE :preenchido = 1 AND i.id_historico_abertura_camara = :Id_Historico_Abertura_Camara"),
            QStringLiteral("   AND NVL(r.resultado_classificacao, ' ') <> 'NE'"),
            QStringLiteral("UNION"),
            QStringLiteral("SELECT DISTINCT %1 lote").arg(kLote),
            kRecordsOfDay + QStringLiteral("   AND (%1 IN %3 OR %2 IN %3)").arg(kEnderecoA, kEnderecoB, kChamberAddresses),
            QStringLiteral("   AND NVL(r.resultado_classificacao, ' ') <> 'NE'"),
            QStringLiteral(" ORDER BY 1")};
}

// A4 portrait with the same margin on every side.
void iniciar(Report& r, const QString& nome, const QString& titulo)
{
    r.name = nome;
    r.title = titulo;
    r.pageSize = QPageSize(QPageSize::A4);
    r.orientation = QPageLayout::Portrait;
    r.margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
}

// Rule, caption, print date-time, page N of M and a right-aligned label named rotuloUsuario; each
// report's beforePrint writes the user into that label by the same name.
void rodape(Report& r, const QString& rotuloUsuario)
{
    const double w = r.bandWidth();
    Band& b = r.pageFooter;
    b.name = QStringLiteral("ppFooterBand") + r.name;
    b.height = 8;
    b.add(Element::line(QStringLiteral("ppLineRodape"), {0, 0, w, 1}));
    b.add(negrito(Element::label(QStringLiteral("ppLabelSoftware"), {0, 2, 50, 5}, QStringLiteral("TARVENIX Software")), 8));
    Element emissao = Element::sysData(QStringLiteral("ppSystemVariableData"), {55, 2, 35, 5}, Element::Sys::DateTime);
    emissao.format = QStringLiteral("dd/mm/yyyy hh:mm");
    b.add(tamanho(emissao, 8));
    b.add(tamanho(Element::sysData(QStringLiteral("ppSystemVariablePagina"), {95, 2, 40, 5}, Element::Sys::PageNofM), 8));
    b.add(tamanho(Element::label(rotuloUsuario, {w - 60, 2, 60, 5}, {}, Qt::AlignRight), 8));
}

// A centred 8-point caption set just under a signature line.
Element assinatura(const QString& nome, double x, double y, double w, const QString& texto)
{
    Element e = Element::label(nome, {x, y, w, 5}, texto, Qt::AlignHCenter);
    e.font.setPointSizeF(8);
    return e;
}

} // namespace

// The reports hold the addresses of the data-source members, so assigning a new source to a member
// (as abrirItens and preparar do) reaches them without rebuilding the layouts.
ChamberOpeningReports::ChamberOpeningReports() : m_relatorio(nullptr), m_itens(nullptr), m_total(nullptr), m_lotes(nullptr)
{
    auto criar = [](const char* nome, const QStringList& sql) {
        auto q = std::make_unique<db::Query>(db::kDataBase);
        q->setObjectName(QString::fromLatin1(nome));
        q->sql() = sql;
        return q;
    };
    Q_Relatorio = criar("Q_Relatorio", sqlRelatorio());
    Q_RelatorioItem = criar("Q_RelatorioItem", sqlRelatorioItem());
    Q_Total = criar("Q_Total", sqlTotal());
    Q_TotalChecagem = criar("Q_TotalChecagem", sqlTotalChecagem());
    Q_Lotes = criar("Q_Lotes", sqlLotes());
    // Copy of the item SQL with its markers intact: preparar overwrites the markers in
    // Q_RelatorioItem, and gravarPlanilhasPdf passes this copy to executar so each run starts from
    // the marked text.
    bkpSQL = Q_RelatorioItem->sql();
    m_relatorio = report::QueryDataSource(Q_Relatorio.get());
    m_itens = report::QueryDataSource(Q_RelatorioItem.get());
    m_total = report::QueryDataSource(Q_Total.get());
    m_lotes = report::QueryDataSource(Q_Lotes.get());
    montarMapa();
    montarChecagem();
}

ChamberOpeningReports::~ChamberOpeningReports() = default;

// Reopens a per-opening query for a row of the master list.
void ChamberOpeningReports::abrirItens(int linhaMestre)
{
    // Read once per opening and run: a second layout pass shows the same rows.
    const double id = m_relatorio.value(linhaMestre, QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).toDouble();
    // A reference into the map: the first lookup for an id inserts a null pointer, which the
    // branch fills. Example: openings 12, 15, 12 create two queries and reuse the first.
    db::Query*& q = m_itensPorAbertura[id];
    if (!q) {
        // Owned by m_itensLidos; copies the run's SQL, markers already replaced, so every opening
        // shares the chosen ordering.
        m_itensLidos.push_back(std::make_unique<db::Query>(db::kDataBase));
        q = m_itensLidos.back().get();
        q->sql() = Q_RelatorioItem->sql();
        reabrir(*q, linhaMestre);
    }
    // The items sub-report reads m_itens through its pointer, so this is what makes it print this
    // opening.
    m_itens = report::QueryDataSource(q);
}

// Binds all five parameters from the master row and the run's fields; the items, totals and lots
// queries each use all five names. The date is bound at midnight to match the TRUNC comparisons in
// the SQL.
void ChamberOpeningReports::reabrir(db::Query& q, int linhaMestre)
{
    q.close();
    q.paramByName(QStringLiteral("Id_Historico_Abertura_Camara")).setAsFloat(m_relatorio.value(linhaMestre, QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).toDouble());
    q.paramByName(QStringLiteral("id_camara")).setAsFloat(m_relatorio.value(linhaMestre, QStringLiteral("ID_CAMARA")).toDouble());
    q.paramByName(QStringLiteral("preenchido")).setAsFloat(preenchido);
    q.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinhaProducao.toDouble());
    q.paramByName(QStringLiteral("data_abate")).setAsDateTime(QDateTime(dataAbate, QTime(0, 0)));
    q.open();
}

// The totals of the opening on a row of the main query; read again only for another opening,
// as nothing is written while a report runs.
void ChamberOpeningReports::reabrirTotal(int linhaMestre)
{
    // The checking sheet's group header and footer both call this for the same opening: the header
    // opens, the footer reuses. A null id (no row) always reopens.
    const QVariant id = m_relatorio.value(linhaMestre, QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA"));
    if (Q_Total->active() && !id.isNull() && id == m_totalDe) return;
    reabrir(*Q_Total, linhaMestre);
    m_totalDe = id;
}

// A page header shows the opening its page is for.
QVariant ChamberOpeningReports::valorCabecalho(const PrintContext& c, const QString& campo) const
{
    // Clamped so a page printed past the last row shows the last opening; e.g. with 3 rows, row 5
    // reads row 2 and row -1 reads row 0. An empty list gives a null value, which prints empty.
    const int n = m_relatorio.rowCount();
    if (n == 0) return {};
    return m_relatorio.value(std::clamp(c.row, 0, n - 1), campo);
}

// The logo is read once per report object; one that cannot be read leaves the image empty.
void ChamberOpeningReports::carregarLogo(Element* imagem, int& tag)
{
    // The tag is set before the attempt, so a logo that fails is not tried again in that report; a
    // missing or hidden element is skipped.
    if (!imagem || !imagem->visible || tag != 0) return;
    tag = 1;
    try {
        imagem->image = module::logotipoEmpresa();
    } catch (...) {
        imagem->image = QImage();
    }
}

void ChamberOpeningReports::aberturasDaLinhaEDia()
{
    // Selects the openings by line and date instead of the key list. There is no way back: the
    // replaced line is gone, and a second call finds nothing to replace. preparar binds the two
    // parameters while m_aberturasDaLinha is set.
    QStringList& sql = Q_Relatorio->sql();
    for (QString& linha : sql)
        if (linha.contains(QLatin1String("zanto.clausula_in")))
            linha = QStringLiteral(" WHERE h.id_linha_producao = :id_linha_producao AND h.data_abate = :data_abate");
    m_aberturasDaLinha = true;
}

void ChamberOpeningReports::setRegion4Visible(bool visivel)
{
    // Every summary element whose name starts with "Region4" follows one setting: the PSO caption,
    // the frequency and the standard.
    for (Element& e : ppReportChecagem.summary.elements)
        if (e.name.startsWith(QLatin1String("Region4"))) e.visible = visivel;
}

bool ChamberOpeningReports::region4Visible() const
{
    // Reports the first such element's state; false when there is none.
    for (const Element& e : ppReportChecagem.summary.elements)
        if (e.name.startsWith(QLatin1String("Region4"))) return e.visible;
    return false;
}

void ChamberOpeningReports::montarMapa()
{
    Report& r = ppReport1;
    iniciar(r, QStringLiteral("ppReport1"), u("Mapa de Registro de pH em Meia Carcaça"));
    r.data = &m_relatorio;
    const double w = r.bandWidth();

    // A page header is tied to no data row, so its three values are labels that beforePrint fills
    // from the master list.
    Band& cab = r.pageHeader;
    cab.name = QStringLiteral("ppHeaderBand1");
    cab.height = 30;
    cab.add(negrito(Element::label(QStringLiteral("ppLabelTitulo"), {0, 0, w - 45, 8}, u("Mapa de Registro de pH em Meia Carcaça")), 16));
    // The two captions share a column; their values start after the wider one.
    const Element empresa = rotulo(QStringLiteral("ppLabelEmpresa"), 0, 10, u("Empresa:"));
    const Element linha = rotulo(QStringLiteral("ppLabelLinha"), 0, 16, u("Linha Produção:"));
    // Both values start after the wider caption; e.g. captions ending at 18 and 32 put the values
    // at 33.5. Their widths end 42 short of the band, clear of the 40-wide logo at w - 40.
    const double xValor = std::max(empresa.rect.right(), linha.rect.right()) + kRotuloAteValor;
    cab.add(empresa);
    cab.add(Element::label(QStringLiteral("ppDBTextEmpresa"), {xValor, 10, w - 42 - xValor, 5}, {}));
    cab.add(linha);
    cab.add(Element::label(QStringLiteral("ppDBTextLinha"), {xValor, 16, w - 42 - xValor, 5}, {}));
    cab.add(Element::label(QStringLiteral("ppDBTextSif"), {0, 22, w - 45, 5}, {}));
    Element logo = Element::picture(QStringLiteral("ppImage1"), {w - 40, 0, 40, 28}, {});
    logo.stretchImage = false;
    cab.add(logo);
    cab.add(Element::line(QStringLiteral("ppLineCabecalho"), {0, 29, w, 1}));
    cab.beforePrint = [this](Band& b, const PrintContext& c) {
        b.element(QStringLiteral("ppDBTextEmpresa"))->text = valorCabecalho(c, QStringLiteral("EMPRESA")).toString();
        b.element(QStringLiteral("ppDBTextLinha"))->text = valorCabecalho(c, QStringLiteral("DESCRICAO_LINHA")).toString();
        b.element(QStringLiteral("ppDBTextSif"))->text = valorCabecalho(c, QStringLiteral("SIF")).toString();
    };

    // Each chamber starts a new page; each master row under it prints one opening's halves.
    report::Group g;
    g.name = QStringLiteral("ppGroup1");
    g.field = QStringLiteral("ID_CAMARA");
    g.newPage = true;
    // Every page of a chamber says which one it is, the totals' page too.
    g.reprintHeader = true;
    g.header.name = QStringLiteral("ppGroupHeaderBand1");
    g.header.type = Band::Type::GroupHeader;
    g.header.add(negrito(Element::dataText(QStringLiteral("ppDBTextCamara"), {0, 1, w, 5}, QStringLiteral("DESCRICAO_CAMARA")), 11));
    // Band height is the bottom of the pairs plus one: if the four pairs fit on the line at y 7,
    // the height is 7 + 6 + 1 = 14.
    g.header.height = paresEmLinha(g.header, 0, 7, w,
                                   {{QStringLiteral("ppLabelDataAbate"), u("Data Abate:"), QStringLiteral("ppDBTextDataAbate"),
                                     QStringLiteral("DATA_ABATE"), QStringLiteral("dd/mm/yyyy"), QStringLiteral("00/00/0000")},
                                    {QStringLiteral("ppLabelCamara"), u("Câmara:"), QStringLiteral("ppDBTextCodigoCamara"),
                                     QStringLiteral("CODIGO_CAMARA"), {}, QStringLiteral("00000")},
                                    {QStringLiteral("ppLabelAbertura"), u("Data/Hora/Abertura:"), QStringLiteral("ppDBTextAbertura"),
                                     QStringLiteral("DATA_ABERTURA_CAMARA"), {}, QStringLiteral("00/00/0000 00:00:00")},
                                    {QStringLiteral("ppLabelSeqAbertura"), u("Sequência Abertura:"), QStringLiteral("ppDBTextSeqAbertura"),
                                     QStringLiteral("SEQUENCIA_ABERTURA"), {}, QStringLiteral("0000")}}) + 1;

    // The halves, in three columns.
    m_subItens1 = itensEmColunas(r, w, &m_itens, 3, "ppSubReport1", "ppColumnHeaderBand1", "ppDetailBand2", "ppDetailBand1",
                                 {{"LOTE_SEQ_BANDA", "Lote/Seq./\nBanda/", "LOTE_SEQ_BANDA", 0, 24, ""},
                                  {"NUMERO_DIA", "Nrº. D.I.A.", "NUMERO_DIA", 24, 16, ""},
                                  {"VALOR_PH", "pH", "VALOR_PH", 40, 11, "#,0.00;-#,0.00"},
                                  {"STATUS", "Status", "STATUS", 51, 12, ""}},
                                 [this](const PrintContext& c) { abrirItens(c.row); });

    // Totals of the group's opening, procedure and signatures.
    m_subTotal1 = std::make_shared<Report>();
    // Totals sub-report: title, one line per status, then a summary with the total, the procedure
    // text, the inspector's name and three signature lines.
    Report& st = *m_subTotal1;
    st.name = QStringLiteral("ppSubReport2");
    st.data = &m_total;
    st.titleBand.name = QStringLiteral("ppTitleBand1");
    st.titleBand.type = Band::Type::Title;
    st.titleBand.height = 7;
    st.titleBand.add(negrito(Element::label(QStringLiteral("ppLabelTotalCarcacas"), {0, 1, 60, 5}, u("TOTAL DE CARCAÇAS:"))));
    st.detail.name = QStringLiteral("ppDetailBand3");
    st.detail.height = 5;
    st.detail.add(Element::dataText(QStringLiteral("ppDBTextStatus"), {0, 0, 40, 5}, QStringLiteral("STATUS")));
    st.detail.add(Element::label(QStringLiteral("ppLabelDoisPontos"), {40, 0, 3, 5}, QStringLiteral(":")));
    st.detail.add(Element::dataText(QStringLiteral("ppDBTextQuantidade"), {43, 0, 17, 5}, QStringLiteral("QUANTIDADE"), {}, Qt::AlignRight));
    Band& sm = st.summary;
    sm.name = QStringLiteral("ppSummaryBand1");
    sm.type = Band::Type::Summary;
    sm.height = 45;
    sm.add(negrito(Element::label(QStringLiteral("ppLabelTotal"), {0, 1, 40, 5}, u("TOTAL DE CARCAÇAS:"))));
    sm.add(negrito(Element::label(QStringLiteral("ppDBCalcTotal"), {43, 1, 17, 5}, {}, Qt::AlignRight)));
    sm.add(negrito(Element::label(QStringLiteral("ppLabelProcedimento"), {0, 8, w, 5}, u("PROCEDIMENTO/FREQUÊNCIA:"))));
    Element memo = Element::label(QStringLiteral("ppDBMemoObservacao"), {0, 13, w, 5}, {});
    memo.stretch = true;
    memo.alignment = Qt::AlignLeft | Qt::AlignTop;
    sm.add(memo);
    // Three equal widths with two gaps of 10; e.g. w 200 gives 60 each at x 0, 70 and 140.
    const double larg = (w - 20) / 3;
    sm.add(tamanho(Element::label(QStringLiteral("ppDBTextNomeEntidade"), {0, 30, larg, 5}, {}, Qt::AlignHCenter), 8));
    const char* assinaturas[] = {"Inspetor de Qualidade", "Supervisor de Qualidade", "Garantia de Qualidade"};
    for (int i = 0; i < 3; ++i) {
        const double x = i * (larg + 10);
        sm.add(Element::line(QStringLiteral("ppLineAssinatura%1").arg(i + 1), {x, 35, larg, 1}));
        sm.add(assinatura(QStringLiteral("ppLabelAssinatura%1").arg(i + 1), x, 36, larg, u(assinaturas[i])));
    }
    // A filled sheet shows the title and status lines; a collection sheet hides them and keeps
    // only the summary. PREENCHIDO comes from the totals row and falls back to the run's
    // preenchido when null; the caption becomes "TOTAL NA CÂMARA:" when filled.
    st.titleBand.beforePrint = [this](Band& b, const PrintContext& c) {
        const QVariant p = c.value(QStringLiteral("PREENCHIDO"));
        const bool preenchida = (p.isNull() ? preenchido : p.toInt()) != 0;
        b.visible = preenchida;
        m_subTotal1->detail.visible = preenchida;
        m_subTotal1->summary.element(QStringLiteral("ppLabelTotal"))->text = preenchida ? u("TOTAL NA CÂMARA:") : u("TOTAL DE CARCAÇAS:");
    };
    // Adds QUANTIDADE over every total row rather than reading qtde_total: rows 2, 1 and 1 print
    // "4", and no rows print "0".
    sm.beforePrint = [this](Band& b, const PrintContext&) {
        double soma = 0;
        for (int i = 0; i < m_total.rowCount(); ++i) soma += m_total.value(i, QStringLiteral("QUANTIDADE")).toDouble();
        b.element(QStringLiteral("ppDBCalcTotal"))->text = QString::number(soma);
    };

    g.footer.name = QStringLiteral("ppGroupFooterBand1");
    g.footer.type = Band::Type::GroupFooter;
    g.footer.height = 1;
    g.footer.add(Element::sub(QStringLiteral("ppSubReport2"), {0, 0, w, 1}, m_subTotal1));
    // The totals are reopened for this row before the sub-report prints; the name is trimmed
    // because the master SQL gives a single space when there is no inspector.
    g.footer.beforePrint = [this](Band&, const PrintContext& c) {
        reabrirTotal(c.row);
        Band& s = m_subTotal1->summary;
        s.element(QStringLiteral("ppDBMemoObservacao"))->text = c.value(QStringLiteral("OBSERVACAO_CHECAGEM_PH")).toString();
        s.element(QStringLiteral("ppDBTextNomeEntidade"))->text = c.value(QStringLiteral("NOME_ENTIDADE")).toString().trimmed();
    };
    r.groups.append(g);

    rodape(r, QStringLiteral("ppNomeUsuario"));
    // Runs once per report run: the logo is loaded once per report object, and the user label is
    // written on every run.
    r.beforePrint = [this](Report& rel) {
        carregarLogo(rel.pageHeader.element(QStringLiteral("ppImage1")), m_tagImage1);
        rel.pageFooter.element(QStringLiteral("ppNomeUsuario"))->text = u("Usuário: ") + module::usuarioAtual();
    };
}

void ChamberOpeningReports::montarChecagem()
{
    // Same master list and chamber grouping as the map, with a header carrying the sector and
    // date, lots and a count in the group header, and totals with destinations in the footer.
    Report& r = ppReportChecagem;
    iniciar(r, QStringLiteral("ppReportChecagem"), u("Checagem do PH das Carcaças"));
    r.data = &m_relatorio;
    const double w = r.bandWidth();

    Band& cab = r.pageHeader;
    cab.name = QStringLiteral("ppHeaderBand2");
    cab.height = 46;
    Element logo = Element::picture(QStringLiteral("ppImage2"), {(w - 40) / 2, 0, 40, 20}, {});
    logo.stretchImage = false;
    cab.add(logo);
    cab.add(negrito(Element::label(QStringLiteral("ppLabelTitulo"), {0, 21, w, 6}, u("Checagem do PH das Carcaças"), Qt::AlignHCenter), 13));
    cab.add(negrito(Element::label(QStringLiteral("ppLabelPsoPhs"), {0, 27, w, 6}, QStringLiteral("PSO/PHS"), Qt::AlignHCenter), 13));
    cab.add(Element::label(QStringLiteral("ppDBTextSif"), {0, 33, w, 5}, {}, Qt::AlignHCenter));
    cab.add(rotulo(QStringLiteral("ppLabelSetor"), 0, 39, u("Setor: Quarteio")));
    {
        // The date closes the line on the right, its caption just before it.
        Element data = Element::label(QStringLiteral("ppDBTextData"), {0, 39, 0, 5}, {});
        // The date's width comes from a sample in its font and it sits flush right; the caption's
        // right edge then sits kRotuloAteValor before it. E.g. w 200 and width 20 put the date at
        // 180–200 and the caption ending at 178.5. Inside this block `r` is that caption, not the
        // report.
        const double lv = report::Engine::textWidth(QStringLiteral("00/00/0000"), data.font) + kFolgaTexto;
        data.rect = QRectF(w - lv, 39, lv, 5);
        Element r = rotulo(QStringLiteral("ppLabelData"), 0, 39, u("Data:"));
        r.rect.moveRight(data.rect.left() - kRotuloAteValor);
        cab.add(r);
        cab.add(data);
    }
    cab.add(Element::line(QStringLiteral("ppLineCabecalho"), {0, 45, w, 1}));
    // The day is formatted with the report's locale.
    cab.beforePrint = [this](Band& b, const PrintContext& c) {
        b.element(QStringLiteral("ppDBTextSif"))->text = valorCabecalho(c, QStringLiteral("SIF")).toString();
        b.element(QStringLiteral("ppDBTextData"))->text =
            report::TextFormat::apply(valorCabecalho(c, QStringLiteral("DATA")), QStringLiteral("dd/mm/yyyy"), ppReportChecagem.locale);
    };

    report::Group g;
    g.name = QStringLiteral("ppGroup2");
    g.field = QStringLiteral("ID_CAMARA");
    g.newPage = true;
    // Every page of a chamber says which one it is, the totals' page too.
    g.reprintHeader = true;
    g.header.name = QStringLiteral("ppGroupHeaderBand2");
    g.header.type = Band::Type::GroupHeader;
    g.header.add(negrito(Element::dataText(QStringLiteral("ppDBTextCamara"), {0, 1, 90, 5}, QStringLiteral("DESCRICAO_CAMARA")), 11));
    // One pair from x 95, beside the chamber name at 0–90; its value has no field.
    paresEmLinha(g.header, 95, 1, w - 95,
                 {{QStringLiteral("ppLabelQtdeCamara"), u("Número de Carcaças na Câmara:"), QStringLiteral("ppDBTextQtdeTotal"), {}, {},
                   QStringLiteral("000000")}});
    // The total is not a field of the master list: the handler writes it.
    g.header.element(QStringLiteral("ppDBTextQtdeTotal"))->kind = Element::Kind::Label;
    // Closing and opening times share a line (wrapping if needed); the slaughter date goes on the
    // line after them, and each y feeds the next call.
    double y = paresEmLinha(g.header, 0, 7, w,
                            {{QStringLiteral("ppLabelFechamento"), u("Data/Hora/Fechamento:"), QStringLiteral("ppDBTextFechamento"),
                              QStringLiteral("DATA_FECHAMENTO_CAMARA"), {}, QStringLiteral("00/00/0000 00:00:00")},
                             {QStringLiteral("ppLabelAbertura"), u("Data/Hora/Abertura:"), QStringLiteral("ppDBTextAbertura"),
                              QStringLiteral("DATA_ABERTURA_CAMARA"), {}, QStringLiteral("00/00/0000 00:00:00")}});
    y = paresEmLinha(g.header, 0, y, w,
                     {{QStringLiteral("ppLabelDataAbate"), u("Data Abate:"), QStringLiteral("ppDBTextDataAbate"), QStringLiteral("DATA_ABATE"),
                       QStringLiteral("dd/mm/yyyy"), QStringLiteral("00/00/0000")}});
    // The lots sub-report starts after this caption on the same line.
    const Element lotes = rotulo(QStringLiteral("ppLabelLotes"), 0, y, u("Identificação dos Lotes:"));
    g.header.add(lotes);
    // The lots across a line of ten, as many lines as they need.
    m_subLotes = std::make_shared<Report>();
    m_subLotes->name = QStringLiteral("ppSubReportLotes");
    m_subLotes->data = &m_lotes;
    m_subLotes->columns = 10;
    m_subLotes->columnOrder = Report::ColumnOrder::AcrossThenDown;
    m_subLotes->detail.name = QStringLiteral("ppDetailBandLotes");
    m_subLotes->detail.height = 5;
    const double xLotes = lotes.rect.right() + kRotuloAteValor;
    // Ten equal cells across the room left of the caption, each 2 narrower as a gap; e.g. 150 of
    // room gives cells 13 wide.
    m_subLotes->detail.add(Element::dataText(QStringLiteral("ppDBTextLote"), {0, 0, (w - xLotes) / 10 - 2, 5}, QStringLiteral("LOTE")));
    g.header.add(Element::sub(QStringLiteral("ppSubReportLotes"), {xLotes, y, w - xLotes, 5}, m_subLotes));
    // Reserves one line of lots below y.
    g.header.height = y + kAlturaLinha + 1;
    // Lots and totals are reopened for this row before the header prints. QTDE_TOTAL is a sum over
    // all groups, so the first row holds the chamber's total; with no total rows the text comes
    // out empty.
    g.header.beforePrint = [this](Band& b, const PrintContext& c) {
        reabrir(*Q_Lotes, c.row);
        reabrirTotal(c.row);
        b.element(QStringLiteral("ppDBTextQtdeTotal"))->text = m_total.value(0, QStringLiteral("QTDE_TOTAL")).toString();
    };

    // Six columns, each 30 wide, of sequence, lot and pH.
    m_subItens2 = itensEmColunas(r, w, &m_itens, 6, "ppSubReport3", "ppColumnHeaderBand2", "ppDetailBand5", "ppDetailBand4",
                                 {{"SEQUENCIA_ABATE", "Nro da\nCarcaça", "SEQUENCIA_ABATE", 0, 12, ""},
                                  {"LOTE", "Lote", "LOTE", 12, 8, ""},
                                  {"VALOR_PH", "pH", "VALOR_PH", 20, 10, "#,0.00;-#,0.00"}},
                                 [this](const PrintContext& c) { abrirItens(c.row); });

    // One line per outcome: caption, count and destination.
    m_subTotal2 = std::make_shared<Report>();
    Report& st = *m_subTotal2;
    st.name = QStringLiteral("ppSubReport4");
    st.data = &m_total;
    st.detail.name = QStringLiteral("ppDetailBand6");
    st.detail.height = 6;
    st.detail.add(negrito(Element::dataText(QStringLiteral("ppDBTextSituacao"), {0, 0, 75, 6}, QStringLiteral("SITUACAO"))));
    st.detail.add(Element::dataText(QStringLiteral("ppDBTextQuantidade"), {75, 0, 15, 6}, QStringLiteral("QUANTIDADE"), {}, Qt::AlignRight));
    st.detail.add(Element::label(QStringLiteral("ppDestino"), {95, 0, w - 95, 6}, {}));
    // Only the approved line gets the destination given in the run's options; any other line gets
    // the fixed text. The comparison is exact, so it depends on the SQL emitting kAprovadas
    // unchanged.
    st.detail.beforePrint = [this](Band& b, const PrintContext& c) {
        b.element(QStringLiteral("ppDestino"))->text = c.value(QStringLiteral("SITUACAO")).toString() == kAprovadas
                                                          ? QStringLiteral("Destino: ") + destino
                                                          : QStringLiteral("Destino: Outras Listas e MI");
    };
    g.footer.name = QStringLiteral("ppGroupFooterBand2");
    g.footer.type = Band::Type::GroupFooter;
    g.footer.height = 3;
    g.footer.add(Element::sub(QStringLiteral("ppSubReport4"), {0, 2, w, 1}, m_subTotal2));
    // Usually no query is run here: the group header has already opened the same opening's totals.
    g.footer.beforePrint = [this](Band&, const PrintContext& c) { reabrirTotal(c.row); };
    r.groups.append(g);

    Band& sm = r.summary;
    sm.name = QStringLiteral("ppSummaryBand2");
    sm.type = Band::Type::Summary;
    sm.height = 0;
    const double larg = (w - 20) / 3;
    // The Region4 elements below the signatures are shown or hidden by setRegion4Visible.
    const char* assinaturas[] = {"Inspetor de Qualidade", "Garantia da Qualidade", "SIF"};
    for (int i = 0; i < 3; ++i) {
        const double x = i * (larg + 10);
        sm.add(Element::line(QStringLiteral("ppLineAssinaturaChecagem%1").arg(i + 1), {x, 20, larg, 1}));
        sm.add(assinatura(QStringLiteral("ppLabelAssinaturaChecagem%1").arg(i + 1), x, 21, larg, u(assinaturas[i])));
    }
    sm.add(negrito(Element::label(QStringLiteral("Region4PSO"), {0, 30, w, 5}, QStringLiteral("PSO 008"))));
    Element freq = Element::label(QStringLiteral("Region4Frequencia"), {0, 36, w, 5},
                                  u("Frequência: Avaliar 100% das peças após abertura da câmara e antes do corte."));
    freq.wordWrap = true;
    sm.add(freq);
    Element padrao = Element::label(QStringLiteral("Region4Padrao"), {0, 42, w, 10},
                                    u("Padrão: 5,4 - 5,9 (exportação com maturação sanitária). Até 6,4 (exportação para países sem exigência "
                                      "específica para faixa de PH e Mercado Interno)"));
    padrao.stretch = true;
    padrao.alignment = Qt::AlignLeft | Qt::AlignTop;
    sm.add(padrao);

    rodape(r, QStringLiteral("ppLabel32"));
    // Same as the map's, with this sheet's logo tag and user label.
    r.beforePrint = [this](Report& rel) {
        carregarLogo(rel.pageHeader.element(QStringLiteral("ppImage2")), m_tagImage2);
        rel.pageFooter.element(QStringLiteral("ppLabel32"))->text = u("Usuário: ") + module::usuarioAtual();
    };
}

void ChamberOpeningReports::executar(const QStringList& sql, const SheetPrintOptions& o, const std::function<void(Report&)>& produzir)
{
    // Put back whatever way it ends (printed, a database or print error, a cancel).
    struct Encerrar {
        ChamberOpeningReports& r;
        ~Encerrar() { r.encerrar(); }
    };
    // preparar comes before the guard: if it throws it has already called encerrar, so the guard
    // never runs twice; once the guard exists, encerrar runs when produzir returns or throws.
    Report& rel = preparar(sql, o);
    Encerrar fim{*this};
    produzir(rel);
}

Report& ChamberOpeningReports::preparar(const QStringList& sql, const SheetPrintOptions& o)
{
    // The totals of the checking report stand in for the map's only during this run.
    if (!m_totalOriginal) m_totalOriginal = Q_Total->sql();
    // Saved only when not already held, so a second run before encerrar does not save the swapped
    // checking SQL as the original.
    try {
        Q_Relatorio->close();
        // Only after aberturasDaLinhaEDia does the master SQL use these parameters; otherwise the
        // key list selects the openings.
        if (m_aberturasDaLinha) {
            Q_Relatorio->paramByName(QStringLiteral("id_linha_producao")).setAsFloat(idLinhaProducao.toDouble());
            Q_Relatorio->paramByName(QStringLiteral("data_abate")).setAsDateTime(QDateTime(dataAbate, QTime(0, 0)));
        }
        Q_Relatorio->open();
        Q_Relatorio->first();

        // The caller's marked text replaces whatever an earlier run left, and the queries cached
        // per opening are dropped, since they copied that run's SQL and parameters.
        Q_RelatorioItem->sql() = sql;
        Q_RelatorioItem->close();
        m_itens = report::QueryDataSource(Q_RelatorioItem.get());
        m_itensPorAbertura.clear();
        m_itensLidos.clear();
        // Every line: a marker may sit anywhere in the text.
        if (o.checagem) {
            module::substituirNoSQL(*Q_RelatorioItem, QStringLiteral("/*FILTRO*/"), QStringLiteral("ORDER BY lote, sequencia_abate"));
        } else {
            module::substituirNoSQL(*Q_RelatorioItem, QStringLiteral("/*FILTRO2*/"), QStringLiteral(" "));
            // ordenar 1 puts each chamber's statuses in descending order before the lot codes; any
            // other value orders by lot code, then status.
            module::substituirNoSQL(*Q_RelatorioItem, QStringLiteral("/*FILTRO*/"),
                                    o.ordenar == 1 ? QStringLiteral("ORDER BY descricao_camara, status desc, lote_seq_banda")
                                                   : QStringLiteral("ORDER BY descricao_camara, lote_seq_banda, status"));
        }
        // The first opening is read here with Q_RelatorioItem itself and seeded into the cache, so
        // abrirItens reuses it instead of copying it.
        reabrir(*Q_RelatorioItem, 0);
        if (m_relatorio.rowCount() > 0)
            m_itensPorAbertura[m_relatorio.value(0, QStringLiteral("ID_HISTORICO_ABERTURA_CAMARA")).toDouble()] = Q_RelatorioItem.get();

        // Swapped for this run only; encerrar puts the saved text back.
        if (o.checagem) Q_Total->sql() = Q_TotalChecagem->sql();
        // Cleared so reabrirTotal cannot reuse totals from an earlier run with the same first
        // opening.
        m_totalDe = QVariant();
        reabrirTotal(0);
    } catch (...) {
        // Restores the totals SQL before the error leaves, as executar's guard does not yet exist.
        encerrar();
        throw;
    }

    // Read by the checking sheet's destination handler.
    destino = o.destino;
    Report& rel = o.checagem ? ppReportChecagem : ppReport1;
    if (o.checagem) setRegion4Visible(o.frequenciaPadrao);
    return rel;
}

void ChamberOpeningReports::encerrar()
{
    // Nothing to restore when preparar has not saved the SQL, which also makes a second call
    // harmless.
    if (!m_totalOriginal) return;
    try {
        // A failure to close is ignored so that the SQL is always put back and the saved copy
        // cleared.
        Q_Total->close();
    } catch (...) {
    }
    Q_Total->sql() = *m_totalOriginal;
    m_totalOriginal.reset();
}

} // namespace zanto::ph

namespace zanto::ph {

// Checks the sheet name and date, has the server create the line's openings for the day, lists
// them into key 0 of the key list, then prints the chosen sheet to caminho; any failure is thrown
// as std::runtime_error.
void gravarPlanilhasPdf(const QString& tipo, double idLinha, const QDate& dia, const QString& caminho)
{
    if (tipo != QLatin1String("filled") && tipo != QLatin1String("collection") && tipo != QLatin1String("checking"))
        throw std::runtime_error(QStringLiteral("unknown sheet \"%1\": use filled, collection or checking").arg(tipo).toStdString());
    if (!dia.isValid()) throw std::runtime_error("invalid date: use dd/mm/yyyy");
    const QDateTime d0(dia, QTime(0, 0));
    db::Params p;
    p.add(db::Param(QStringLiteral("id_linha_producao"), db::FieldType::Float, idLinha));
    p.add(db::Param(QStringLiteral("data_abate"), db::FieldType::DateTime, d0));
    {
        db::Query gera(db::kDataBase);
        // The server block commits itself, so the created openings stay even if a later step
        // fails.
        gera.sql() << QStringLiteral(" begin ")
                   << QStringLiteral(" zanto_pec.PKG_HISTORICO_ABERTURA_CAMARA.gera_historico_abertura_camara(:id_linha_producao, :data_abate); ")
                   << QStringLiteral(" commit; end; ");
        // Both parameters are copied by name into each query that needs them.
        for (const db::Param& x : p) gera.paramByName(x.name()) = x;
        gera.execSQL();
    }
    db::Query aberturas(db::kDataBase);
    aberturas.sql() << QStringLiteral("SELECT id_historico_abertura_camara FROM zanto_pec.historico_abertura_camara")
                    << QStringLiteral(" WHERE id_linha_producao = :id_linha_producao AND data_abate = :data_abate");
    for (const db::Param& x : p) aberturas.paramByName(x.name()) = x;
    aberturas.open();
    // No openings for the line and day leaves nothing to print, so this stops before the key list
    // is touched.
    if (aberturas.isEmpty())
        throw std::runtime_error(QStringLiteral("no chamber openings for line %1 on %2").arg(idLinha).arg(dia.toString(QStringLiteral("dd/MM/yyyy"))).toStdString());
    // The key list in one commit rather than one per row.
    db::runInTransaction(aberturas.database(), [&] {
        // Key 0 is emptied first so openings listed by an earlier call do not reach this master
        // list.
        module::limparClausulaIn(0);
        for (aberturas.first(); !aberturas.eof(); aberturas.next())
            module::inserirClausulaIn(0, aberturas.fieldByName(QStringLiteral("id_historico_abertura_camara")).value());
    });

    // A fresh object: its queries and both layouts are built by this call and gone when it
    // returns.
    ChamberOpeningReports r;
    // Collection is the only unfilled sheet; the filled and checking sheets read the opening's
    // items.
    r.preenchido = tipo == QLatin1String("collection") ? 0 : 1;
    r.idLinhaProducao = idLinha;
    r.dataAbate = dia;
    SheetPrintOptions o;
    o.checagem = tipo == QLatin1String("checking");
    bool ok = false;
    // bkpSQL still holds the markers; ordenar keeps its default, and a false return from the
    // export is turned into an error below.
    r.executar(r.bkpSQL, o, [&](Report& rel) { ok = report::Engine::exportPdf(rel, caminho); });
    if (!ok) throw std::runtime_error(QStringLiteral("cannot write %1").arg(caminho).toStdString());
}

} // namespace zanto::ph
