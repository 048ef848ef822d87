// The entry form's widgets: the header, the halves, the weighing column and the lamps. Only
// building; what they do is wired in TF_DigitacaoPHDetalhe.cpp.
#include "ph/TF_DigitacaoPHDetalhe.h"
#include "framework/TDBEdit.h"
#include "framework/TDBGrid.h"
#include "framework/TNumEdit.h"
#include "framework/TratadorErros.h"
#include "ph/AnomalyPanel.h"
#include "ph/CarcassEntryController.h"
#include "ph/EntryFormWidgets.h"
#include "ph/OpenedChamber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace zanto::ph {

using framework::TratadorErros;

// Needs m_controle and m_abertura already set, because the grid and the anomaly panel read them.
// cab is the header query the TDBEdits bind to, while the date fields write through m_abertura
// instead.
void TF_DigitacaoPHDetalhe::montarTela(db::Query* cab)
{
    auto* lay = new QVBoxLayout(clientArea());
    lay->setContentsMargins(4, 4, 4, 4);

    Panel1 = new QWidget(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* g = new QGridLayout(Panel1);
    g->setContentsMargins(0, 0, 0, 0);
    // Also used for the lamp captions further down; those are placed by the lamps layout, not
    // Panel1's grid.
    auto rotulo = [this](const QString& nome) {
        auto* l = new QLabel(Panel1);
        l->setObjectName(nome);
        return l;
    };
    // Each edit shows and edits one named column of the header query cab.
    auto edit = [this, cab](const QString& nome, const QString& campo) {
        auto* e = new framework::TDBEdit(nome, Panel1);
        e->setDataField(cab, campo);
        return e;
    };
    DBText3 = rotulo(QStringLiteral("DBText3"));
    DBText4 = rotulo(QStringLiteral("DBText4"));
    dbCamara = edit(QStringLiteral("dbCamara"), QStringLiteral("CODIGO_CAMARA"));
    dbtCamara = rotulo(QStringLiteral("dbtCamara"));
    // Date fields come from campoData, which sends edits to m_abertura rather than binding them to
    // cab.
    cxDBDateEdit2 = campoData(QStringLiteral("cxDBDateEdit2"), QStringLiteral("DATA_FECHAMENTO_CAMARA"));
    DBEdit3 = edit(QStringLiteral("DBEdit3"), QStringLiteral("SEQUENCIA_FECHAMENTO"));
    cxDBDateEdit3 = campoData(QStringLiteral("cxDBDateEdit3"), QStringLiteral("DATA_ABERTURA_CAMARA"));
    DBEdit4 = edit(QStringLiteral("DBEdit4"), QStringLiteral("SEQUENCIA_ABERTURA"));
    cxDTColetaInicial = campoData(QStringLiteral("cxDTColetaInicial"), QStringLiteral("DATA_INICIO_COLETA"));
    cxDTColetaFim = campoData(QStringLiteral("cxDTColetaFim"), QStringLiteral("DATA_FIM_COLETA"));
    DBEdit2 = edit(QStringLiteral("DBEdit2"), QStringLiteral("CODIGO_ENTIDADE"));
    // NoFocus keeps the button out of the Tab order between the header fields.
    SpeedButton2 = new QToolButton(Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    DBText2 = rotulo(QStringLiteral("DBText2"));
    DBCheckBox1 = new QCheckBox(Panel1);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    chkLiberada = new QCheckBox(Panel1);
    chkLiberada->setObjectName(QStringLiteral("chkLiberada"));
    // The two checkboxes save through m_abertura under these names; see ligarCheck.
    ligarCheck(DBCheckBox1, QStringLiteral("MATURACAO"));
    ligarCheck(chkLiberada, QStringLiteral("LIBERADA"));

    // The order of this list fixes the indexes below: l[0] is lblLinha, l[1] lblDataAbate, l[2]
    // lblCamara, and so on to l[6], lblFiscal.
    const QStringList titulos = {QStringLiteral("lblLinha"), QStringLiteral("lblDataAbate"), QStringLiteral("lblCamara"),
                                 QStringLiteral("lblFechamento"), QStringLiteral("lblAbertura"), QStringLiteral("lblColeta"),
                                 QStringLiteral("lblFiscal")};
    QList<QLabel*> l;
    for (const QString& t : titulos) l << rotulo(t);
    // The fields side by side in three rows, so that the halves below keep the height.
    g->addWidget(l[0], 0, 0);
    g->addWidget(DBText3, 0, 1, 1, 2);
    // The chamber row reads caption l[2], the code edit, then its description label; the slaughter
    // date comes last, in columns 6 and 7.
    g->addWidget(l[2], 0, 3);
    g->addWidget(dbCamara, 0, 4);
    g->addWidget(dbtCamara, 0, 5);
    g->addWidget(l[1], 0, 6);
    g->addWidget(DBText4, 0, 7);
    g->addWidget(l[3], 1, 0);
    g->addWidget(cxDBDateEdit2, 1, 1);
    g->addWidget(DBEdit3, 1, 2);
    g->addWidget(l[4], 1, 3);
    g->addWidget(cxDBDateEdit3, 1, 4);
    g->addWidget(DBEdit4, 1, 5);
    // The maturation check spans columns 6 and 7, the same columns chkLiberada takes two rows
    // down.
    g->addWidget(DBCheckBox1, 1, 6, 1, 2);
    g->addWidget(l[5], 2, 0);
    g->addWidget(cxDTColetaInicial, 2, 1);
    g->addWidget(cxDTColetaFim, 2, 2);
    g->addWidget(l[6], 2, 3);
    g->addWidget(DBEdit2, 2, 4);
    auto* fiscal = new QHBoxLayout;
    fiscal->addWidget(SpeedButton2);
    fiscal->addWidget(DBText2, 1);
    // The fiscal lookup button and its description share one cell, and the description takes the
    // spare width.
    g->addLayout(fiscal, 2, 5);
    g->addWidget(chkLiberada, 2, 6, 1, 2);
    // The fields keep their own width; what is left stays at the right.
    g->setColumnStretch(8, 1);
    // Kept in the same order as titulos.
    m_rotulos = l;
    lay->addWidget(Panel1);

    // Reader lamps, beside the halves with the weighing.
    auto lampada = [this](const QString& nome) {
        // Each lamp is a 14 by 14 label that starts in the off state.
        auto* l = new QLabel(clientArea());
        l->setObjectName(nome);
        l->setFixedSize(14, 14);
        setLamp(l, false);
        return l;
    };
    ComLed3 = lampada(QStringLiteral("ComLed3"));
    ComLedPH = lampada(QStringLiteral("ComLedPH"));
    lblLedLeitorEtiqueta = rotulo(QStringLiteral("lblLedLeitorEtiqueta"));
    lblLedLeitorPH = rotulo(QStringLiteral("lblLedLeitorPH"));
    ComLedBanco = lampada(QStringLiteral("ComLedBanco"));
    lblLedBanco = rotulo(QStringLiteral("lblLedBanco"));
    lblLedBanco->setWordWrap(true);
    // The database lamp and its caption start hidden, and the caption wraps so a long text grows
    // downward.
    ComLedBanco->setVisible(false);
    lblLedBanco->setVisible(false);
    auto* lamps = new QGridLayout;
    lamps->addWidget(ComLed3, 0, 0);
    lamps->addWidget(lblLedLeitorEtiqueta, 0, 1);
    lamps->addWidget(ComLedPH, 1, 0);
    lamps->addWidget(lblLedLeitorPH, 1, 1);
    lamps->addWidget(ComLedBanco, 2, 0, Qt::AlignTop);
    lamps->addWidget(lblLedBanco, 2, 1);
    lamps->setColumnStretch(1, 1);

    pnlCodigoBarra = new QWidget(clientArea());
    pnlCodigoBarra->setObjectName(QStringLiteral("pnlCodigoBarra"));
    // The barcode panel starts hidden, and its edit uses a large bold font so a scanned code can
    // be read from a distance.
    pnlCodigoBarra->setVisible(false);
    auto* cb = new QHBoxLayout(pnlCodigoBarra);
    cb->setContentsMargins(0, 0, 0, 0);
    Label28 = new QLabel(pnlCodigoBarra);
    Label28->setObjectName(QStringLiteral("Label28"));
    edtCodBar = new QLineEdit(pnlCodigoBarra);
    edtCodBar->setObjectName(QStringLiteral("edtCodBar"));
    QFont grande = edtCodBar->font();
    grande.setPointSize(14);
    grande.setBold(true);
    edtCodBar->setFont(grande);
    cb->addWidget(Label28);
    cb->addWidget(edtCodBar, 1);
    // Created here, but filled by montarPesagem, which builds its layout inside this group; it
    // also starts hidden.
    grbPesagem = new QGroupBox(clientArea());
    grbPesagem->setObjectName(QStringLiteral("grbPesagem"));
    grbPesagem->setVisible(false);
    montarPesagem();
    // The halves take the width the weighing column leaves and the height the anomalies leave.
    auto* body = new QHBoxLayout;
    lay->addLayout(body, 1);
    auto* rows = new QVBoxLayout;
    body->addLayout(rows, 1);
    // The side column holds, from top to bottom, the weighing group, the barcode panel, the lamps,
    // then the message label and a closing stretch added at the end.
    auto* side = new QVBoxLayout;
    body->addLayout(side, 0);
    side->addWidget(grbPesagem);
    side->addWidget(pnlCodigoBarra);
    side->addLayout(lamps);

    GroupBox1 = new QGroupBox(clientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* itens = new QHBoxLayout(GroupBox1);
    cxGrid1DBTableView1 = new framework::TDBGrid(QStringLiteral("cxGrid1DBTableView1"), GroupBox1);
    // The grid shows the controller's query of the opening's halves.
    db::Query* q = m_controle->Q_Historico_Abertura_Camara_Item;
    // Cold weights with the weighing panel's three decimals: the row shows what the scale gave.
    cxGrid1DBTableView1->setDataSet(q, {{QStringLiteral("SELECIONADO"), QStringLiteral("..."), true},
                                        {QStringLiteral("LOTE_SEQ_BANDA"), {}},
                                        {QStringLiteral("NUMERO_DIA"), {}},
                                        {QStringLiteral("VALOR_PH"), {}, false, QStringLiteral("0.00"), false},
                                        {QStringLiteral("RESULTADO_CLASSIFICACAO"), {}},
                                        {QStringLiteral("SIGLA_DESTINO"), {}},
                                        {QStringLiteral("PESO_LIQUIDO"), {}, false, QStringLiteral("##,###,##0.000")},
                                        {QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM"), {}},
                                        {QStringLiteral("ID_REGISTRO_ABATE"), {}},
                                        {QStringLiteral("BANDA"), {}},
                                        {QStringLiteral("CONFERIR_PESAGEM"), {}, true}});
    // Indexes 6 to 10 are hidden: PESO_LIQUIDO, the two ids, BANDA and CONFERIR_PESAGEM. They stay
    // in the model for the code that reads them.
    for (int c : {6, 7, 8, 9, 10}) cxGrid1DBTableView1->setColumnHidden(c, true);
    // Column 3 is VALOR_PH. The delegate gets a pointer to m_phEditavel, so it reads the flag's
    // current value each time rather than a copy.
    cxGrid1DBTableView1->setItemDelegateForColumn(3, new PhCellDelegate(m_controle, cxGrid1DBTableView1, &m_phEditavel));
    if (auto* m = cxGrid1DBTableView1->queryModel()) {
        // Row colours are asked from the controller row by row each time a row is painted.
        m->setRowBackground([this](int r) { return m_controle->corFundo(r); });
        m->setRowForeground([this](int r) { return m_controle->corTexto(r); });
    }
    QPalette pal = cxGrid1DBTableView1->palette();
    pal.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    cxGrid1DBTableView1->setPalette(pal);
    // Repainting on currentChanged makes the row colours and highlight follow the query's current
    // record even when the view itself did not move.
    connect(q, &db::Query::currentChanged, cxGrid1DBTableView1->viewport(), [this] { cxGrid1DBTableView1->viewport()->update(); });
    // The rows take the room the form has; the last column takes what the others leave.
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    // On a narrow screen the halves scroll sideways: their mark and lot/sequence/half stay.
    cxGrid1DBTableView1->setFrozenColumns(2);
    itens->addWidget(cxGrid1DBTableView1, 1);
    auto* lado = new QVBoxLayout;
    // The mark-all, clear-all and invert buttons are stacked on the right of the grid; the stretch
    // after them keeps them at the top.
    auto botao = [this, lado](const QString& nome, QStyle::StandardPixmap icone) {
        auto* b = new QToolButton(GroupBox1);
        b->setObjectName(nome);
        b->setIcon(style()->standardIcon(icone));
        lado->addWidget(b);
        return b;
    };
    btnMarcarTodos = botao(QStringLiteral("btnMarcarTodos"), QStyle::SP_DialogApplyButton);
    btnDesmarcarTodos = botao(QStringLiteral("btnDesmarcarTodos"), QStyle::SP_DialogResetButton);
    btnInverterTodos = botao(QStringLiteral("btnInverterTodos"), QStyle::SP_BrowserReload);
    lado->addStretch(1);
    itens->addLayout(lado);
    rows->addWidget(GroupBox1, 1);

    // The anomalies of one half are few: the group keeps its own height.
    GroupBox2 = new QGroupBox(clientArea());
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    rows->addWidget(GroupBox2, 0);
    // The panel works on the opening's own anomaly list and reports through the controller.
    anomalias = new AnomalyPanel(m_abertura->anomalias(), m_controle, GroupBox2);

    // Hidden until there is a message. It wraps inside the side column, above the stretch.
    lblMensagem = new QLabel(clientArea());
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setStyleSheet(QStringLiteral("QLabel { background: black; color: yellow; font-weight: bold; }"));
    lblMensagem->setVisible(false);
    lblMensagem->setWordWrap(true);
    side->addWidget(lblMensagem);
    side->addStretch(1);
}

QLineEdit* TF_DigitacaoPHDetalhe::campoData(const QString& nome, const QString& campo)
{
    // The database column name is kept on the widget as the "campo" property.
    auto* e = new DateTimeField(Panel1);
    e->setObjectName(nome);
    e->setProperty("campo", campo);
    e->setPlaceholderText(tr("dd/mm/aaaa hh:mm"));
    connect(e, &QLineEdit::editingFinished, this, [this, e, campo] {
        // editingFinished can fire both on Return and on the loss of focus that follows. Clearing
        // the modified flag first sends each change once.
        if (!e->isModified()) return;
        e->setModified(false);
        // The text is copied before executar so the inner lambda does not read the widget.
        const QString texto = e->text();
        TratadorErros::executar(this, [this, campo, texto] { m_abertura->definirData(campo, texto); });
    });
    // Kept in m_datas, in creation order.
    m_datas << e;
    return e;
}

void TF_DigitacaoPHDetalhe::ligarCheck(QCheckBox* c, const QString& campo)
{
    // clicked fires only for the user's clicks, not for setChecked, so redraws do not save.
    connect(c, &QCheckBox::clicked, this, [this, campo](bool marcado) {
        TratadorErros::executar(this, [this, campo, marcado] { m_abertura->definirMarca(campo, marcado); });
        // Runs after the save attempt in either case, so the header is redrawn from the current
        // state.
        mostrarCabecalho();
    });
}

void TF_DigitacaoPHDetalhe::montarPesagem()
{
    auto* g = new QGridLayout(grbPesagem);
    cmbLinha = new QComboBox(grbPesagem);
    cmbLinha->setObjectName(QStringLiteral("cmbLinha"));
    lblOrdemProducao = new QLabel(grbPesagem);
    lblOrdemProducao->setObjectName(QStringLiteral("lblOrdemProducao"));
    txtOrdemProducao = new QLabel(grbPesagem);
    txtOrdemProducao->setObjectName(QStringLiteral("txtOrdemProducao"));
    lblTara = new QLabel(grbPesagem);
    lblTara->setObjectName(QStringLiteral("lblTara"));
    // Tare is edited with three decimals, the same as the weights in the grid.
    edtTara = new framework::TNumEdit(QStringLiteral("edtTara"), grbPesagem);
    edtTara->setDecimals(3);
    pnlPesagem = new QWidget(grbPesagem);
    pnlPesagem->setObjectName(QStringLiteral("pnlPesagem"));
    pnlPesagem->setAutoFillBackground(true);
    // Black panel with lime bold text; the style is scoped by object name so it does not reach the
    // rest of the group.
    pnlPesagem->setStyleSheet(QStringLiteral("#pnlPesagem { background: black; } QLabel { color: lime; font-weight: bold; }"));
    auto* p = new QGridLayout(pnlPesagem);
    // Captions are made at 10 points and values at 22 points, all right-aligned.
    auto valor = [this](const QString& nome, int tamanho) {
        auto* l = new QLabel(pnlPesagem);
        l->setObjectName(nome);
        QFont f = l->font();
        f.setPointSize(tamanho);
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    lblPesoBruto = valor(QStringLiteral("lblPesoBruto"), 10);
    lblTaraPesagem = valor(QStringLiteral("lblTaraPesagem"), 10);
    lblPesoLiquido = valor(QStringLiteral("lblPesoLiquido"), 10);
    txtPesoBruto = valor(QStringLiteral("txtPesoBruto"), 22);
    txtTara = valor(QStringLiteral("txtTara"), 22);
    txtPesoLiquido = valor(QStringLiteral("txtPesoLiquido"), 22);
    lblPesagemDesativada = valor(QStringLiteral("lblPesagemDesativada"), 22);
    lblPesagemDesativada->setAlignment(Qt::AlignCenter);
    lblPesagemDesativada->setWordWrap(true);
    // Both states keep the room of both: the panel does not change size when F1 opens the
    // weighing, and the idle text never takes more room than the weights.
    for (QLabel* l : {lblPesoBruto, lblTaraPesagem, lblPesoLiquido, txtPesoBruto, txtTara, txtPesoLiquido, lblPesagemDesativada}) {
        QSizePolicy sp = l->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        l->setSizePolicy(sp);
    }
    // One weight a line: the group fits the column beside the halves.
    p->addWidget(lblPesoBruto, 0, 0);
    p->addWidget(txtPesoBruto, 0, 1);
    p->addWidget(lblTaraPesagem, 1, 0);
    p->addWidget(txtTara, 1, 1);
    p->addWidget(lblPesoLiquido, 2, 0);
    p->addWidget(txtPesoLiquido, 2, 1);
    // Placed over rows 0 to 2 and both columns, the same cells as the six weight labels. Showing
    // it instead of them switches the panel between idle and weighing.
    p->addWidget(lblPesagemDesativada, 0, 0, 3, 2);
    p->setColumnStretch(1, 1);
    btnConfirma = new QPushButton(grbPesagem);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    // The confirm button starts disabled, and its lamp starts off.
    btnConfirma->setEnabled(false);
    LedConfirma = new QLabel(grbPesagem);
    LedConfirma->setObjectName(QStringLiteral("LedConfirma"));
    LedConfirma->setFixedSize(14, 14);
    setLamp(LedConfirma, false);
    chkPesagemAuto = new QCheckBox(grbPesagem);
    chkPesagemAuto->setObjectName(QStringLiteral("chkPesagemAuto"));
    // The scale's own link lamp.
    ComLedBalanca = new QLabel(grbPesagem);
    ComLedBalanca->setObjectName(QStringLiteral("ComLedBalanca"));
    ComLedBalanca->setFixedSize(14, 14);
    setLamp(ComLedBalanca, false);
    // How many of the scale's frames could not be read; hidden until one could not.
    lblQuadrosBalanca = new QLabel(grbPesagem);
    lblQuadrosBalanca->setObjectName(QStringLiteral("lblQuadrosBalanca"));
    lblQuadrosBalanca->setVisible(false);
    // Rows from the top: the weights panel across all four columns, then line and production
    // order, then tare with the scale lamp and frame count, then confirm with its lamp, then the
    // automatic-weighing check. Column 3 takes the spare width.
    g->addWidget(pnlPesagem, 0, 0, 1, 4);
    g->addWidget(cmbLinha, 1, 0, 1, 2);
    g->addWidget(lblOrdemProducao, 1, 2);
    g->addWidget(txtOrdemProducao, 1, 3);
    g->addWidget(lblTara, 2, 0);
    g->addWidget(edtTara, 2, 1);
    g->addWidget(ComLedBalanca, 2, 2);
    g->addWidget(lblQuadrosBalanca, 2, 3);
    g->addWidget(btnConfirma, 3, 0, 1, 2);
    g->addWidget(LedConfirma, 3, 2);
    g->addWidget(chkPesagemAuto, 4, 0, 1, 4);
    g->setColumnStretch(3, 1);
}

} // namespace zanto::ph
