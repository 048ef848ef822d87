#include "ph/TF_DigitacaoPHDetalhe.h"
#include "core/U_ZANTO.h"
#include "framework/TDBEdit.h"
#include "framework/TDBGrid.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TNumEdit.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "framework/TratadorErros.h"
#include "ph/AnomalyPanel.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"
#include "ph/OpenedChamber.h"
#include "ph/WeighingController.h"
#include "ph/TF_DigitacaoPHDetalheBaixaManual.h"
#include "ph/TF_DigitacaoPHDetalheBalanca.h"
#include "ph/TF_DigitacaoPHDetalheEstorno.h"
#include "devices/ScaleItems.h"
#include "framework/SomErro.h"
#include "framework/TF_MensagemPadrao.h"
#include "ph/SecondCopyController.h"
#include "ph/SecondCopyDialogs.h"
#include "labels/TelaEtiquetas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zanto::ph {

using framework::TratadorErros;

namespace {

// The pH cell: a numeric edit within the pH bounds, offered only while the row may take a pH.
class PhDelegate : public QStyledItemDelegate {
public:
    PhDelegate(CarcassEntryController* c, QWidget* grade, const bool* habilitado)
        : QStyledItemDelegate(grade), m_c(c), m_grade(grade), m_habilitado(habilitado) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (!*m_habilitado || !m_c->phEditavel(index.row())) return nullptr;
        auto* e = new framework::TNumEdit(QStringLiteral("edtPH"), parent);
        e->setDecimals(2);
        e->setShowSeparator(false);
        e->setMinValue(CarcassEntryController::kPhMinimo);
        e->setMaxValue(CarcassEntryController::kPhMaximo);
        // The row refuses an out-of-range pH itself; the cell does not hold the focus.
        e->OnOutOfRange = [](framework::TNumEdit*) {};
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* e = static_cast<framework::TNumEdit*>(editor);
        const QVariant v = index.data(Qt::EditRole);
        if (v.isNull()) e->clear();
        else e->setValue(v.toDouble());
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* e = static_cast<framework::TNumEdit*>(editor);
        const QVariant v = e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->Value());
        const int linha = index.row();
        TratadorErros::executar(m_grade, [this, linha, v] { m_c->gravarPH(linha, v); });
    }

private:
    CarcassEntryController* m_c;
    QWidget* m_grade;
    const bool* m_habilitado;
};

// A date and time field as wide as its format, in whatever font the application has.
class DateTimeField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QSize sizeHint() const override
    {
        // The line edit's hint is 17 "x" wide; the style's frame around it is kept.
        const QSize base = QLineEdit::sizeHint();
        const QFontMetrics fm(font());
        const int wanted = std::max(fm.horizontalAdvance(placeholderText()), fm.horizontalAdvance(QStringLiteral("88/88/8888 88:88")));
        return {base.width() + std::max(0, wanted + 1 - 17 * fm.horizontalAdvance(QLatin1Char('x'))), base.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// A round lamp: green when on, red when off.
void acender(QLabel* lampada, bool ligada)
{
    lampada->setProperty("ligada", ligada);
    lampada->setStyleSheet(ligada ? QStringLiteral("QLabel { background: #00c000; border-radius: 7px; }")
                                  : QStringLiteral("QLabel { background: #d00000; border-radius: 7px; }"));
}

QString peso(double v) { return QString::number(v, 'f', 3); }

} // namespace

TF_DigitacaoPHDetalhe::TF_DigitacaoPHDetalhe(ChamberOpeningController* lista, QWidget* parent)
    : framework::TF_DetailGrid5(parent), m_abertura(new OpenedChamber(lista, this))
{
    setObjectName(QStringLiteral("F_DigitacaoPHDetalhe"));
    // The operator works here all day: the form takes the whole screen, the halves what is left.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowState(windowState() | Qt::WindowMaximized);
    m_controle = m_abertura->itens();
    m_pesagem = m_abertura->pesagem();
    db::Query* cab = lista->MainTable;

    btnAbrirPesagem = Panel_ToolBar->addButton(QStringLiteral("btnAbrirPesagem"), {}, {});
    btnEstorno = Panel_ToolBar->addButton(QStringLiteral("btnEstorno"), {}, {});
    btnSegundaVia = Panel_ToolBar->addButton(QStringLiteral("btnSegundaVia"), {}, {});
    btnBaixarCarcaca = Panel_ToolBar->addButton(QStringLiteral("btnBaixarCarcaca"), {}, {});
    btnBalanca = Panel_ToolBar->addButton(QStringLiteral("btnBalanca"), {}, {});
    // Shown by the opening when the company weighs at the chamber opening.
    for (auto* b : {btnAbrirPesagem, btnEstorno, btnSegundaVia, btnBaixarCarcaca, btnBalanca}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    connect(btnAbrirPesagem, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { btnAbrirPesagemClick(); }); });
    connect(btnEstorno, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { btnEstornoClick(); }); });
    connect(btnBaixarCarcaca, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { btnBaixarCarcacaClick(); }); });
    connect(btnBalanca, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { btnBalancaClick(); }); });
    // One opening per form: no new record, neither from the button nor from Insert.
    B_Novo->setVisible(false);
    Novo1->setVisible(false);
    // The second copy of hock labels (F3); the button shows with the weighing commands.
    m_dialogosSegundaVia = std::make_unique<SecondCopyDialogs>(this, m_controle);
    SecondCopyController* segunda = m_abertura->ligarSegundaVia(m_dialogosSegundaVia.get(), new labels::TelaEtiquetas(this, this));
    connect(btnSegundaVia, &QAbstractButton::clicked, segunda, &SecondCopyController::btnSegundaViaClick);
    connect(m_abertura, &OpenedChamber::leitorTecladoAlterado, this, &TF_DigitacaoPHDetalhe::mostrarLeitorTeclado);

    auto* lay = new QVBoxLayout(clientArea());
    lay->setContentsMargins(4, 4, 4, 4);

    Panel1 = new QWidget(clientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* g = new QGridLayout(Panel1);
    g->setContentsMargins(0, 0, 0, 0);
    auto rotulo = [this](const QString& nome) {
        auto* l = new QLabel(Panel1);
        l->setObjectName(nome);
        return l;
    };
    auto edit = [this, cab](const QString& nome, const QString& campo) {
        auto* e = new framework::TDBEdit(nome, Panel1);
        e->setDataField(cab, campo);
        return e;
    };
    DBText3 = rotulo(QStringLiteral("DBText3"));
    DBText4 = rotulo(QStringLiteral("DBText4"));
    dbCamara = edit(QStringLiteral("dbCamara"), QStringLiteral("CODIGO_CAMARA"));
    dbtCamara = rotulo(QStringLiteral("dbtCamara"));
    cxDBDateEdit2 = campoData(QStringLiteral("cxDBDateEdit2"), QStringLiteral("DATA_FECHAMENTO_CAMARA"));
    DBEdit3 = edit(QStringLiteral("DBEdit3"), QStringLiteral("SEQUENCIA_FECHAMENTO"));
    cxDBDateEdit3 = campoData(QStringLiteral("cxDBDateEdit3"), QStringLiteral("DATA_ABERTURA_CAMARA"));
    DBEdit4 = edit(QStringLiteral("DBEdit4"), QStringLiteral("SEQUENCIA_ABERTURA"));
    cxDTColetaInicial = campoData(QStringLiteral("cxDTColetaInicial"), QStringLiteral("DATA_INICIO_COLETA"));
    cxDTColetaFim = campoData(QStringLiteral("cxDTColetaFim"), QStringLiteral("DATA_FIM_COLETA"));
    DBEdit2 = edit(QStringLiteral("DBEdit2"), QStringLiteral("CODIGO_ENTIDADE"));
    SpeedButton2 = new QToolButton(Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    DBText2 = rotulo(QStringLiteral("DBText2"));
    DBCheckBox1 = new QCheckBox(Panel1);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    chkLiberada = new QCheckBox(Panel1);
    chkLiberada->setObjectName(QStringLiteral("chkLiberada"));
    ligarCheck(DBCheckBox1, QStringLiteral("MATURACAO"));
    ligarCheck(chkLiberada, QStringLiteral("LIBERADA"));

    const QStringList titulos = {QStringLiteral("lblLinha"), QStringLiteral("lblDataAbate"), QStringLiteral("lblCamara"),
                                 QStringLiteral("lblFechamento"), QStringLiteral("lblAbertura"), QStringLiteral("lblColeta"),
                                 QStringLiteral("lblFiscal")};
    QList<QLabel*> l;
    for (const QString& t : titulos) l << rotulo(t);
    // The fields side by side in three rows, so that the halves below keep the height.
    g->addWidget(l[0], 0, 0);
    g->addWidget(DBText3, 0, 1, 1, 2);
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
    g->addWidget(DBCheckBox1, 1, 6, 1, 2);
    g->addWidget(l[5], 2, 0);
    g->addWidget(cxDTColetaInicial, 2, 1);
    g->addWidget(cxDTColetaFim, 2, 2);
    g->addWidget(l[6], 2, 3);
    g->addWidget(DBEdit2, 2, 4);
    auto* fiscal = new QHBoxLayout;
    fiscal->addWidget(SpeedButton2);
    fiscal->addWidget(DBText2, 1);
    g->addLayout(fiscal, 2, 5);
    g->addWidget(chkLiberada, 2, 6, 1, 2);
    // The fields keep their own width; what is left stays at the right.
    g->setColumnStretch(8, 1);
    m_rotulos = l;
    lay->addWidget(Panel1);

    // Reader lamps, beside the halves with the weighing.
    auto lampada = [this](const QString& nome) {
        auto* l = new QLabel(clientArea());
        l->setObjectName(nome);
        l->setFixedSize(14, 14);
        acender(l, false);
        return l;
    };
    ComLed3 = lampada(QStringLiteral("ComLed3"));
    ComLedPH = lampada(QStringLiteral("ComLedPH"));
    lblLedLeitorEtiqueta = rotulo(QStringLiteral("lblLedLeitorEtiqueta"));
    lblLedLeitorPH = rotulo(QStringLiteral("lblLedLeitorPH"));
    ComLedBanco = lampada(QStringLiteral("ComLedBanco"));
    lblLedBanco = rotulo(QStringLiteral("lblLedBanco"));
    lblLedBanco->setWordWrap(true);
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
    grbPesagem = new QGroupBox(clientArea());
    grbPesagem->setObjectName(QStringLiteral("grbPesagem"));
    grbPesagem->setVisible(false);
    montarPesagem();
    // The halves take the width the weighing column leaves and the height the anomalies leave.
    auto* body = new QHBoxLayout;
    lay->addLayout(body, 1);
    auto* rows = new QVBoxLayout;
    body->addLayout(rows, 1);
    auto* side = new QVBoxLayout;
    body->addLayout(side, 0);
    side->addWidget(grbPesagem);
    side->addWidget(pnlCodigoBarra);
    side->addLayout(lamps);

    GroupBox1 = new QGroupBox(clientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* itens = new QHBoxLayout(GroupBox1);
    cxGrid1DBTableView1 = new framework::TDBGrid(QStringLiteral("cxGrid1DBTableView1"), GroupBox1);
    db::Query* q = m_controle->Q_Historico_Abertura_Camara_Item;
    cxGrid1DBTableView1->setDataSet(q, {{QStringLiteral("SELECIONADO"), QStringLiteral("..."), true},
                                        {QStringLiteral("LOTE_SEQ_BANDA"), {}},
                                        {QStringLiteral("NUMERO_DIA"), {}},
                                        {QStringLiteral("VALOR_PH"), {}, false, QStringLiteral("0.00"), false},
                                        {QStringLiteral("RESULTADO_CLASSIFICACAO"), {}},
                                        {QStringLiteral("SIGLA_DESTINO"), {}},
                                        {QStringLiteral("PESO_LIQUIDO"), {}, false, QStringLiteral("##,###,##0.0")},
                                        {QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM"), {}},
                                        {QStringLiteral("ID_REGISTRO_ABATE"), {}},
                                        {QStringLiteral("BANDA"), {}},
                                        {QStringLiteral("CONFERIR_PESAGEM"), {}, true}});
    for (int c : {6, 7, 8, 9, 10}) cxGrid1DBTableView1->setColumnHidden(c, true);
    cxGrid1DBTableView1->setItemDelegateForColumn(3, new PhDelegate(m_controle, cxGrid1DBTableView1, &m_phEditavel));
    if (auto* m = cxGrid1DBTableView1->queryModel()) {
        m->setRowBackground([this](int r) { return m_controle->corFundo(r); });
        m->setRowForeground([this](int r) { return m_controle->corTexto(r); });
    }
    QPalette pal = cxGrid1DBTableView1->palette();
    pal.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    cxGrid1DBTableView1->setPalette(pal);
    connect(q, &db::Query::currentChanged, cxGrid1DBTableView1->viewport(), [this] { cxGrid1DBTableView1->viewport()->update(); });
    // The rows take the room the form has; the last column takes what the others leave.
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    itens->addWidget(cxGrid1DBTableView1, 1);
    auto* lado = new QVBoxLayout;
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
    anomalias = new AnomalyPanel(m_abertura->anomalias(), m_controle, GroupBox2);

    lblMensagem = new QLabel(clientArea());
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setStyleSheet(QStringLiteral("QLabel { background: black; color: yellow; font-weight: bold; }"));
    lblMensagem->setVisible(false);
    lblMensagem->setWordWrap(true);
    side->addWidget(lblMensagem);
    side->addStretch(1);

    connect(m_controle, &CarcassEntryController::aviso, this,
            [this](const QString& texto) { QMessageBox::warning(this, windowTitle(), texto, QMessageBox::Ok); });
    // The chamber's warnings (a header date that is not one) do not hold the station: the box
    // opens without a loop of its own.
    connect(m_abertura, &OpenedChamber::aviso, this, [this](const QString& texto) {
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), texto, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
    connect(cxGrid1DBTableView1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { gridClick(i); });
    cxGrid1DBTableView1->setMarkField(QStringLiteral("SELECIONADO"));
    connect(cxGrid1DBTableView1, &framework::TGradeDados::markToggleRequested, this, [this](const QModelIndex& i) { gridClick(i); });
    connect(btnMarcarTodos, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { m_controle->marcarTodos(); }); });
    connect(btnDesmarcarTodos, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { m_controle->desmarcarTodos(); }); });
    connect(btnInverterTodos, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { m_controle->inverterSelecao(); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { SpeedButton2Click(); }); });
    DBEdit2->OnExit = [this](QWidget*) { DBEdit2Exit(); };
    // Leaving the collection end goes on to the rows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        if (antes == cxDTColetaFim && agora && agora->window() == this && agora != cxGrid1DBTableView1
            && !cxGrid1DBTableView1->isAncestorOf(agora))
            cxGrid1DBTableView1->setFocus();
    });
    connect(m_abertura, &OpenedChamber::cabecalhoAlterado, this, [this] { mostrarCabecalho(); });
    // The weighing side.
    connect(m_pesagem, &WeighingController::mensagem, this, [](const QString& t) { framework::mensagemPadrao(t, 27, true); });
    connect(m_pesagem, &WeighingController::aviso, this, [this](const QString& t) { QMessageBox::warning(this, windowTitle(), t, QMessageBox::Ok); });
    connect(m_pesagem, &WeighingController::erroRotina, this, [this](const QString& t) {
        QMessageBox::critical(this, windowTitle(), tr("Erro na Rotina de Pesagem Genérica. Erro:") + t, QMessageBox::Ok);
    });
    connect(m_pesagem, &WeighingController::pesagemAlterada, this, [this] { mostrarPesagem(); });
    connect(m_pesagem, &WeighingController::mensagemLeitura, this, [this](const QString& t) { lblMensagem->setText(t); });
    connect(m_pesagem, &WeighingController::som, this, [this](int qual) { tocarSom(qual); });
    connect(m_pesagem, &WeighingController::taraAlterada, this, [this](double t) { edtTara->setValue(t); });
    // F2 follows the active tendal order alone: a station without scale still reverses.
    connect(m_pesagem, &WeighingController::ordemProducao, this, [this](const QString& t) {
        txtOrdemProducao->setText(t);
        btnEstorno->setEnabled(!t.isEmpty());
    });
    connect(m_pesagem, &WeighingController::abrirPesagemHabilitado, btnAbrirPesagem, &QWidget::setEnabled);
    connect(m_pesagem, &WeighingController::lampada, this, [this](int dispositivo, bool acesa) {
        QLabel* l = dispositivo == WeighingController::LampadaLeitor ? ComLed3
                    : dispositivo == WeighingController::LampadaPH   ? ComLedPH
                    : dispositivo == WeighingController::LampadaBanco ? ComLedBanco
                                                                      : ComLedBalanca;
        acender(l, acesa);
        l->setToolTip(acesa ? tr("Ativo") : tr("Inativo"));
        // The database lamp shows only while the link is lost.
        if (l == ComLedBanco) {
            ComLedBanco->setVisible(!acesa);
            lblLedBanco->setVisible(!acesa);
        }
    });
    connect(m_pesagem, &WeighingController::leitorLimpo, this, [this] {
        if (pnlCodigoBarra->isVisible()) edtCodBar->clear();
    });
    connect(m_pesagem, &WeighingController::carcacaLocalizada, this, [this](int linha, bool editarPH) {
        const int colunaPh = colunaDe(QStringLiteral("VALOR_PH"));
        cxGrid1DBTableView1->setCurrentIndex(cxGrid1DBTableView1->model()->index(linha, std::max(colunaPh, 0)));
        if (cxGrid1DBTableView1->isEnabled()) cxGrid1DBTableView1->setFocus();
        if (editarPH && colunaPh >= 0) cxGrid1DBTableView1->edit(cxGrid1DBTableView1->currentIndex());
    });
    // With a keyboard reader the next tag is typed into the bar code, not into the grid.
    connect(m_pesagem, &WeighingController::leituraPHTratada, this, [this] {
        const devices::TParametrizacaoPeriferico& p = m_pesagem->parametro;
        if (p.TipoLeitorPH == QLatin1String("S") && p.TipoLeitor != QLatin1String("S") && edtCodBar->isVisible() && edtCodBar->isEnabled())
            edtCodBar->setFocus();
    });
    connect(edtTara, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_abertura->definirTara(t.trimmed().isEmpty() ? std::nullopt : std::optional<double>(edtTara->Value()));
    });
    connect(chkPesagemAuto, &QCheckBox::toggled, m_abertura, &OpenedChamber::definirPesagemAutomatica);
    connect(btnConfirma, &QPushButton::clicked, this, [this] { TratadorErros::executar(this, [this] { btnConfirmaClick(); }); });
    connect(cmbLinha, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        TratadorErros::executar(this, [this, i] { m_pesagem->selecionarLinha(cmbLinha->itemData(i)); });
    });
    // Leaving the bar-code edit with a code hands it over as the keyboard reader's packet.
    connect(edtCodBar, &QLineEdit::editingFinished, this, [this] {
        const QString codigo = edtCodBar->text();
        if (codigo.trimmed().isEmpty()) return;
        TratadorErros::executar(this, [this, codigo] { m_pesagem->processarCodigo(codigo); });
    });
    qApp->installEventFilter(this);
    FirstTabField = cxGrid1DBTableView1;
    traduzir();
}

TF_DigitacaoPHDetalhe::~TF_DigitacaoPHDetalhe()
{
    if (qApp) qApp->removeEventFilter(this);
}

CarcassEntryController* TF_DigitacaoPHDetalhe::controle() const { return m_abertura->itens(); }
WeighingController* TF_DigitacaoPHDetalhe::pesagem() const { return m_abertura->pesagem(); }
SecondCopyController* TF_DigitacaoPHDetalhe::segundaVia() const { return m_abertura->segundaVia(); }

void TF_DigitacaoPHDetalhe::traduzir()
{
    framework::TF_DetailGrid5::traduzir();
    setWindowTitle(tr("Detalhes da Digitação de PH"));
    btnAbrirPesagem->setTextos(tr("F1-&Abrir Pesagem"), tr("Abrir Pesagem"));
    btnEstorno->setTextos(tr("F2-&E&storno"), tr("Estorno"));
    btnSegundaVia->setTextos(tr("F3-2a &Via Etq. Garrão"), tr("Imprime Segunda Via Etiqueta Garrão"));
    btnBaixarCarcaca->setTextos(tr("F4-Baixar &Carcaça"), tr("Baixar Carcaça"));
    btnBalanca->setTextos(tr("F6-Balança"), tr("Balança"));
    const QStringList t = {tr("Linha"), tr("Data Abate"), tr("Câmara"), tr("Fechamento"), tr("Abertura"), tr("Coleta"), tr("Fiscal")};
    for (int i = 0; i < m_rotulos.size(); ++i) m_rotulos[i]->setText(t[i]);
    DBCheckBox1->setText(tr("Maturação"));
    chkLiberada->setText(tr("Liberada"));
    grbPesagem->setTitle(tr("Pesagem"));
    GroupBox1->setTitle(tr("Itens"));
    GroupBox2->setTitle(tr("Desclassificação"));
    lblMensagem->setText(tr("Mensagem de Leitura"));
    Label28->setText(tr("Código Barras"));
    lblLedLeitorEtiqueta->setText(tr("Status Conexão Leitor Código Barra"));
    lblLedLeitorPH->setText(tr("Status Conexão Leitor PH"));
    lblLedBanco->setText(tr("Sem conexão com o banco de dados: reconectando..."));
    lblOrdemProducao->setText(tr("O.P."));
    lblTara->setText(tr("Tara <F8>:"));
    btnConfirma->setText(tr("<F5> - &Confirma"));
    chkPesagemAuto->setText(tr("Pesagem Automática"));
    mostrarPesagem();
    btnMarcarTodos->setToolTip(tr("Selecionar Todos"));
    btnDesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    btnInverterTodos->setToolTip(tr("Inverter Seleção"));
    if (auto* m = cxGrid1DBTableView1->queryModel()) {
        auto c = m->columns();
        const QStringList titulos = {QStringLiteral("..."), tr("Lote/Sequência/Banda"), tr("Nº D.I.A."), tr("pH"), tr("Status"),
                                     tr("Procedência"), tr("Peso Resfriado"), QStringLiteral("ID_HIST_ABERTURA_CAMARA_ITEM"),
                                     QStringLiteral("ID_REGISTRO_ABATE"), QStringLiteral("BANDA"), tr("Conferir")};
        for (int i = 0; i < c.size() && i < titulos.size(); ++i) c[i].title = titulos[i];
        m->setColumns(c);
    }
}

int TF_DigitacaoPHDetalhe::colunaPeso() const
{
    return 6;
}

int TF_DigitacaoPHDetalhe::colunaDe(const QString& campo) const
{
    for (int c = 0; c < cxGrid1DBTableView1->model()->columnCount(); ++c)
        if (cxGrid1DBTableView1->fieldName(c).compare(campo, Qt::CaseInsensitive) == 0) return cxGrid1DBTableView1->isColumnHidden(c) ? -1 : c;
    return -1;
}

QLineEdit* TF_DigitacaoPHDetalhe::campoData(const QString& nome, const QString& campo)
{
    auto* e = new DateTimeField(Panel1);
    e->setObjectName(nome);
    e->setProperty("campo", campo);
    e->setPlaceholderText(QStringLiteral("dd/mm/aaaa hh:mm"));
    connect(e, &QLineEdit::editingFinished, this, [this, e, campo] {
        if (!e->isModified()) return;
        e->setModified(false);
        const QString texto = e->text();
        TratadorErros::executar(this, [this, campo, texto] { m_abertura->definirData(campo, texto); });
    });
    m_datas << e;
    return e;
}

void TF_DigitacaoPHDetalhe::ligarCheck(QCheckBox* c, const QString& campo)
{
    connect(c, &QCheckBox::clicked, this, [this, campo](bool marcado) {
        TratadorErros::executar(this, [this, campo, marcado] { m_abertura->definirMarca(campo, marcado); });
        mostrarCabecalho();
    });
}

void TF_DigitacaoPHDetalhe::mostrarCabecalho()
{
    const OpenedChamber::Header h = m_abertura->cabecalho();
    DBText3->setText(h.linha);
    DBText4->setText(h.dataAbate);
    dbtCamara->setText(h.camara);
    DBText2->setText(h.fiscal);
    for (QLineEdit* e : m_datas) {
        if (e->hasFocus() && e->isModified()) continue;
        const QDateTime d = h.datas.value(e->property("campo").toString().toUpper());
        e->setText(d.isValid() ? d.toString(OpenedChamber::formatoData()) : QString());
        e->setModified(false);
    }
    DBCheckBox1->setChecked(h.maturacao);
    chkLiberada->setChecked(h.liberada);
}

void TF_DigitacaoPHDetalhe::FormShow()
{
    framework::TF_DetailGrid5::FormShow();
    // The chamber of an opening is not changed here.
    dbCamara->setEnabled(false);
    dbtCamara->setEnabled(false);
    m_rotulos[2]->setEnabled(false);
    pnlCodigoBarra->setVisible(false);
    m_abertura->abrir();
    const OpenedChamber::Station& e = m_abertura->estacao();
    cxGrid1DBTableView1->setColumnHidden(10, !e.mostraConferir);
    anomalias->abrir();
    if (e.semPortaSerial) {
        for (QWidget* w : {static_cast<QWidget*>(ComLed3), static_cast<QWidget*>(lblLedLeitorEtiqueta), static_cast<QWidget*>(ComLedPH),
                           static_cast<QWidget*>(lblLedLeitorPH)})
            w->setVisible(false);
    } else {
        mostrarLeitorTeclado(e.leitorTeclado);
        ComLed3->setVisible(e.leitorSerial);
        lblLedLeitorEtiqueta->setVisible(e.leitorSerial);
        ComLedPH->setVisible(e.medidorPH);
        lblLedLeitorPH->setVisible(e.medidorPH);
    }
    m_phEditavel = e.phEditavel;
    for (auto* b : {btnAbrirPesagem, btnEstorno, btnSegundaVia, btnBaixarCarcaca, btnBalanca}) b->setVisible(e.pesagem);
    btnSegundaVia->setEnabled(e.pesagem);
    btnBaixarCarcaca->setEnabled(e.pesagem);
    btnBalanca->setEnabled(e.pesagem);
    lblMensagem->setVisible(e.pesagem);
    cxGrid1DBTableView1->setColumnHidden(colunaPeso(), !e.pesagem);
    grbPesagem->setVisible(e.grupoPesagem);
    if (e.pesagem) mostrarLinhas();
    mostrarPesagem();
    mostrarCabecalho();
    cxGrid1DBTableView1->setFocus();
    cxGrid1DBTableView1->setCurrentIndex(cxGrid1DBTableView1->model()->index(0, 3));
}

void TF_DigitacaoPHDetalhe::gridClick(const QModelIndex& index)
{
    if (!index.isValid()) return;
    const int linha = index.row();
    if (index.column() == colunaDe(QStringLiteral("SELECIONADO")))
        TratadorErros::executar(this, [this, linha] { m_controle->alternarSelecionado(linha); });
    else if (index.column() == colunaDe(QStringLiteral("CONFERIR_PESAGEM"))) {
        const bool marcado = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        TratadorErros::executar(this, [this, linha, marcado] { m_controle->alterarConferir(linha, !marcado); });
    }
}

void TF_DigitacaoPHDetalhe::SpeedButton2Click()
{
    framework::TF_PesquisaGlobal5 pesquisa(this);
    const QVariant codigo = pesquisa.Open(OpenedChamber::consultaFiscais(), 1, 2, 1, framework::pgWordSearch);
    if (codigo.isNull()) return;
    m_abertura->definirFiscal(codigo);
    DBEdit2->lerCampo();
    DBEdit2Exit();
}

void TF_DigitacaoPHDetalhe::DBEdit2Exit()
{
    m_abertura->atualizarNomeFiscal();
}

bool TF_DigitacaoPHDetalhe::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress || !o->isWidgetType() || !isVisible()) return false;
    auto* w = static_cast<QWidget*>(o);
    // With a serial reader and the grid given to the tags, nothing may hold the focus: the keys
    // then reach the form itself.
    QWidget* foco = QApplication::focusWidget();
    if (w->window() != this || (w != foco && !(w == this && !foco))) return false;
    const int tecla = static_cast<QKeyEvent*>(e)->key();
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && qobject_cast<framework::TNumEdit*>(w)
        && cxGrid1DBTableView1->isAncestorOf(w)) {
        proximaCelulaAposPH(w);
        return true;
    }
    auto clicar = [](framework::TSpeedButton* b) {
        if (b->isVisible() && b->isEnabled()) b->click();
    };
    // The form sees the function keys first; the key still goes on to the control.
    switch (tecla) {
    case Qt::Key_F1: clicar(btnAbrirPesagem); break;
    case Qt::Key_F2: clicar(btnEstorno); break;
    case Qt::Key_F3:
        clicar(btnSegundaVia);
        if (w == DBEdit2) TratadorErros::executar(this, [this] { SpeedButton2Click(); });
        break;
    case Qt::Key_F5:
        if (btnConfirma->isVisible() && btnConfirma->isEnabled()) btnConfirma->click();
        break;
    case Qt::Key_F6: clicar(btnBalanca); break;
    case Qt::Key_F8:
        if (edtTara->isVisible()) edtTara->setFocus();
        break;
    default: break;
    }
    return false;
}

void TF_DigitacaoPHDetalhe::proximaCelulaAposPH(QWidget* editor)
{
    auto* g = cxGrid1DBTableView1;
    const int coluna = g->currentIndex().column();
    // Storing the pH may reload the rows, which loses the grid's cell: go on from the row kept.
    QAbstractItemDelegate* delegate = g->itemDelegateForColumn(coluna);
    const QPointer<QWidget> ed(editor);
    Q_EMIT delegate->commitData(editor);
    // A reload has already released the editor.
    if (ed && ed->isVisible()) Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    // A collector types each pH right after its tag: back to the bar code for the next one.
    if (m_pesagem->vFuncionamentoColetorPH == 1 && edtCodBar->isVisible() && edtCodBar->isEnabled()) {
        edtCodBar->setFocus();
        return;
    }
    db::Query* q = m_controle->Q_Historico_Abertura_Camara_Item;
    if (!q->active() || q->isEmpty()) return;
    const int linha = m_pesagem->vFuncionamentoColetorPH == 1 ? q->currentRow() : std::min(q->currentRow() + 1, q->recordCount() - 1);
    g->setCurrentIndex(g->model()->index(linha, coluna));
    g->setFocus();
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
    edtTara = new framework::TNumEdit(QStringLiteral("edtTara"), grbPesagem);
    edtTara->setDecimals(3);
    pnlPesagem = new QWidget(grbPesagem);
    pnlPesagem->setObjectName(QStringLiteral("pnlPesagem"));
    pnlPesagem->setAutoFillBackground(true);
    pnlPesagem->setStyleSheet(QStringLiteral("#pnlPesagem { background: black; } QLabel { color: lime; font-weight: bold; }"));
    auto* p = new QGridLayout(pnlPesagem);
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
    // One weight a line: the group fits the column beside the halves.
    p->addWidget(lblPesoBruto, 0, 0);
    p->addWidget(txtPesoBruto, 0, 1);
    p->addWidget(lblTaraPesagem, 1, 0);
    p->addWidget(txtTara, 1, 1);
    p->addWidget(lblPesoLiquido, 2, 0);
    p->addWidget(txtPesoLiquido, 2, 1);
    p->addWidget(lblPesagemDesativada, 0, 0, 3, 2);
    p->setColumnStretch(1, 1);
    btnConfirma = new QPushButton(grbPesagem);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnConfirma->setEnabled(false);
    LedConfirma = new QLabel(grbPesagem);
    LedConfirma->setObjectName(QStringLiteral("LedConfirma"));
    LedConfirma->setFixedSize(14, 14);
    acender(LedConfirma, false);
    chkPesagemAuto = new QCheckBox(grbPesagem);
    chkPesagemAuto->setObjectName(QStringLiteral("chkPesagemAuto"));
    // The scale's own link lamp.
    ComLedBalanca = new QLabel(grbPesagem);
    ComLedBalanca->setObjectName(QStringLiteral("ComLedBalanca"));
    ComLedBalanca->setFixedSize(14, 14);
    acender(ComLedBalanca, false);
    g->addWidget(pnlPesagem, 0, 0, 1, 4);
    g->addWidget(cmbLinha, 1, 0, 1, 2);
    g->addWidget(lblOrdemProducao, 1, 2);
    g->addWidget(txtOrdemProducao, 1, 3);
    g->addWidget(lblTara, 2, 0);
    g->addWidget(edtTara, 2, 1);
    g->addWidget(ComLedBalanca, 2, 2);
    g->addWidget(btnConfirma, 3, 0, 1, 2);
    g->addWidget(LedConfirma, 3, 2);
    g->addWidget(chkPesagemAuto, 4, 0, 1, 4);
    g->setColumnStretch(3, 1);
}

void TF_DigitacaoPHDetalhe::mostrarLinhas()
{
    db::Query* q = m_pesagem->Q_Linha;
    const QVariant atual = m_pesagem->linhaAtual();
    cmbLinha->clear();
    if (!q->active()) return;
    const int antes = q->currentRow();
    for (int r = 0; r < q->recordCount(); ++r)
        cmbLinha->addItem(q->fieldValue(r, q->fieldByName(QStringLiteral("descricao")).index()).toString(),
                          q->fieldValue(r, q->fieldByName(QStringLiteral("id_linha_producao")).index()));
    if (antes >= 0 && antes < q->recordCount()) q->moveTo(antes);
    cmbLinha->setCurrentIndex(std::max(0, cmbLinha->findData(atual)));
}

void TF_DigitacaoPHDetalhe::mostrarPesagem()
{
    const WeighingStateMachine& m = m_pesagem->maquina;
    const bool aberta = m.aberta();
    btnAbrirPesagem->setTextos(aberta ? tr("F1-E&ncerrar Pesagem") : tr("F1-&Abrir Pesagem"), tr("Abrir Pesagem"));
    btnAbrirPesagem->setStyleSheet(aberta ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
    lblPesagemDesativada->setVisible(!aberta);
    lblPesagemDesativada->setText(aberta ? QString() : tr("Pesagem Desativada"));
    lblPesoBruto->setText(aberta ? tr("Peso Bruto") : QString());
    lblTaraPesagem->setText(aberta ? tr("Tara") : QString());
    lblPesoLiquido->setText(aberta ? tr("Líquido") : QString());
    txtPesoBruto->setText(aberta ? peso(m.bruto()) : QString());
    txtTara->setText(aberta ? QStringLiteral("-") + peso(m.tara()) : QString());
    txtPesoLiquido->setText(aberta ? peso(m.bruto() == 0 && m.tara() == 0 ? 0 : m.Peso_Gravar) : QString());
    btnConfirma->setEnabled(m.confirmavel());
    acender(LedConfirma, m.confirmavel());
    // While weighing, the tags choose the current row.
    cxGrid1DBTableView1->setEnabled(!aberta);
}

void TF_DigitacaoPHDetalhe::btnAbrirPesagemClick()
{
    if (!btnAbrirPesagem->isVisible()) return;
    edtCodBar->clear();
    if (edtCodBar->isVisible() && edtCodBar->isEnabled()) edtCodBar->setFocus();
    m_pesagem->btnAbrirPesagemClick();
    Label28->setText(tr("Código Barras"));
    if (!m_pesagem->maquina.aberta()) cxGrid1DBTableView1->setFocus();
}

void TF_DigitacaoPHDetalhe::btnConfirmaClick()
{
    m_pesagem->btnConfirmaClick();
}

void TF_DigitacaoPHDetalhe::btnEstornoClick()
{
    if (!btnEstorno->isVisible() || !btnEstorno->isEnabled()) return;
    // One dialog at a time holds the station: a key that reaches the form again while one opens
    // does not open another on the same reader.
    if (m_abertura->ocupada()) return;
    // Shown without a local event loop: the station resumes when the dialog finishes.
    m_abertura->suspender();
    auto* dialogo = new TF_DigitacaoPHDetalheEstorno(*m_pesagem, this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialogo, &QDialog::finished, m_abertura, &OpenedChamber::retomar);
    dialogo->open();
}

void TF_DigitacaoPHDetalhe::btnBaixarCarcacaClick()
{
    if (!btnBaixarCarcaca->isVisible() || !btnBaixarCarcaca->isEnabled()) return;
    if (m_abertura->ocupada()) return;
    m_abertura->iniciarBaixaManual();
    const QPointer<OpenedChamber> abertura(m_abertura);
    TF_DigitacaoPHDetalheBaixaManual::btnBaixarCarcacaClick(*m_pesagem, this, [abertura](bool) {
        if (abertura) abertura->encerrarBaixaManual();
    });
}

void TF_DigitacaoPHDetalhe::btnBalancaClick()
{
    if (!m_pesagem->maquina.aberta()) {
        QMessageBox::warning(this, windowTitle(), tr("É Necessário Abrir a Pesagem!"), QMessageBox::Ok);
        return;
    }
    if (m_abertura->ocupada()) return;
    // The readers do not act on the halves behind the dialog.
    m_abertura->iniciarEscolhaBalanca();
    auto* dialogo = new TF_DigitacaoPHDetalheBalanca(m_pesagem->Q_Parametro_Balanca, m_pesagem->balanca,
                                                     [](const QString& chave) { devices::ScaleItems::gravarBalancaLembrada(chave); }, this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialogo, &QDialog::finished, this, [this, dialogo] {
        const QString chave = dialogo->balanca();
        TratadorErros::executar(this, [this, chave] { m_abertura->encerrarEscolhaBalanca(chave); });
    });
    dialogo->open();
}

void TF_DigitacaoPHDetalhe::limparPesagem()
{
    m_pesagem->limparPesagem();
    if (edtCodBar->isVisible() && edtCodBar->isEnabled()) edtCodBar->setFocus();
}

void TF_DigitacaoPHDetalhe::mostrarLeitorTeclado(bool visivel)
{
    pnlCodigoBarra->setVisible(visivel);
}

void TF_DigitacaoPHDetalhe::tocarSom(int qual)
{
    const QString pasta = framework::SomErro::pasta();
    const QString arquivo = qual == 1 ? QStringLiteral("Ok.wav") : QStringLiteral("chimes.wav");
    framework::SomErro::tocar(pasta.isEmpty() ? arquivo : QDir(pasta).filePath(arquivo));
}

void TF_DigitacaoPHDetalhe::B_GravaClick()
{
    if (cxDBDateEdit2->isEnabled()) cxDBDateEdit2->setFocus();
    framework::TF_DetailGrid5::B_GravaClick();
}

void TF_DigitacaoPHDetalhe::closeEvent(QCloseEvent* e)
{
    bool ok = false;
    TratadorErros::executar(this, [this, &ok] {
        m_abertura->gravarLinhaPendente();
        ok = true;
    });
    if (!ok) {
        e->ignore();
        return;
    }
    if (cxDBDateEdit2->isEnabled()) cxDBDateEdit2->setFocus();
    framework::TF_DetailGrid5::closeEvent(e);
    if (e->isAccepted()) m_abertura->fecharDispositivos();
}

} // namespace zanto::ph
