/*
 * Lists the chamber openings of one production line and slaughter date, lets the operator mark
 * rows for printing or release, and opens either the carcass entry or the sheet print dialog.
 * ChamberOpeningController owns the queries and the row rules; the form passes it the chosen line
 * and date, the grid clicks and the button presses, then reloads by clicking B_Localiza. FormShow
 * must run before any of this: it opens the lines, fills the combo and sets the server date while
 * m_carregando is set, then loads the list once. m_dataCarregada keeps a date from loading twice,
 * and preenchido tells the print dialog which sheet was asked for.
 */
#include "ph/TF_DigitacaoPH.h"
#include "core/U_ZANTO.h"
#include "framework/CursorEspera.h"
#include "framework/TDBGrid.h"
#include "framework/TSpeedButton.h"
#include "framework/TratadorErros.h"
#include "ph/ChamberOpeningController.h"
#include "ph/ChamberOpeningReports.h"
#include "ph/TF_DigitacaoPHDetalhe.h"
#include "ph/TF_DigitacaoPHPlanilhaPreenchida.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zanto::ph {

using framework::TratadorErros;

TF_DigitacaoPH::TF_DigitacaoPH(QWidget* parent) : framework::TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_DigitacaoPH"));
    // The designed size, within the screen's free area less a window frame: on a small or scaled
    // screen the list would otherwise run off it.
    const QRect livre = screen()->availableGeometry();
    // The frame allowance is 16 wide and 48 high. A free area of 1024×700 gives min(1093, 1008) ×
    // min(656, 652) = 1008×652; on a large screen the designed 1093×656 stays.
    resize(std::min(1093, livre.width() - 16), std::min(656, livre.height() - 48));
    // MainTable and UPD_MainTable come from the base entry form. The controller works on them, so
    // the grid below and the controller see the same rows.
    m_controle = new ChamberOpeningController(MainTable, &UPD_MainTable, this);
    m_relatorios = std::make_unique<ChamberOpeningReports>();

    auto* lay = new QVBoxLayout(clientArea());
    lay->setContentsMargins(4, 4, 4, 4);
    auto* topo = new QHBoxLayout;
    Label5 = new QLabel(clientArea());
    Label5->setObjectName(QStringLiteral("Label5"));
    DBLookupComboBox1 = new QComboBox(clientArea());
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setMinimumWidth(260);
    Label5->setBuddy(DBLookupComboBox1);
    Label1 = new QLabel(clientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    cxDateEdit1 = new QDateEdit(clientArea());
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cxDateEdit1->setCalendarPopup(true);
    Label1->setBuddy(cxDateEdit1);
    topo->addWidget(Label5);
    topo->addWidget(DBLookupComboBox1);
    topo->addSpacing(16);
    topo->addWidget(Label1);
    topo->addWidget(cxDateEdit1);
    topo->addStretch(1);
    lay->addLayout(topo);

    // One header row; a closing or opening column names its band in its caption.
    cxGrid2 = new framework::TDBGrid(QStringLiteral("cxGrid2"), clientArea());
    // The column order is relied on elsewhere: traduzir sets captions by index 0–6, and
    // B_LocalizaClick takes the last column as LIBERADA. The two columns with true are the check
    // columns that cxGridClick toggles.
    cxGrid2->setDataSet(MainTable, {{QStringLiteral("DESCRICAO_CAMARA"), tr("Câmara")},
                                    {QStringLiteral("DATA_FECHAMENTO_CAMARA"), {}, false, QStringLiteral("dd/MM/yyyy HH:mm")},
                                    {QStringLiteral("SEQUENCIA_FECHAMENTO"), {}},
                                    {QStringLiteral("DATA_ABERTURA_CAMARA"), {}, false, QStringLiteral("dd/MM/yyyy HH:mm")},
                                    {QStringLiteral("SEQUENCIA_ABERTURA"), {}},
                                    {QStringLiteral("IMPRIMIR"), tr("Imprimir"), true},
                                    {QStringLiteral("LIBERADA"), tr("Liberada"), true}});
    lay->addWidget(cxGrid2, 1);
    cxGridTV = nullptr;

    auto* baixo = new QHBoxLayout;
    // Builds each bottom tool button with a standard style icon and adds it to the bottom row. Its
    // tooltip is set later in traduzir.
    auto botao = [this, baixo](const QString& nome, QStyle::StandardPixmap icone) {
        auto* b = new QToolButton(clientArea());
        b->setObjectName(nome);
        b->setIcon(style()->standardIcon(icone));
        baixo->addWidget(b);
        return b;
    };
    b_SelecionarTodos = botao(QStringLiteral("b_SelecionarTodos"), QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = botao(QStringLiteral("b_DesmarcarTodos"), QStyle::SP_DialogResetButton);
    b_InverterSelecao = botao(QStringLiteral("b_InverterSelecao"), QStyle::SP_BrowserReload);
    baixo->addStretch(1);
    lay->addLayout(baixo);

    // The base form's new, delete and locate buttons and its new, delete, filter and print menu
    // actions have no use on this list. B_Localiza stays hidden but is still clicked from code to
    // reload.
    B_Novo->setVisible(false);
    B_Exclui->setVisible(false);
    B_Localiza->setVisible(false);
    for (QAction* a : {Novo1, Exclui1, N1, Filtro1, Imprime1}) a->setVisible(false);

    // The header's rules also run when the entry form saves it, on the station's path: the
    // warning opens without a loop of its own, modal to the whole application so that it shows
    // in front of the entry form.
    connect(m_controle, &ChamberOpeningController::aviso, this, [this](const QString& texto) {
        auto* caixa = new QMessageBox(QMessageBox::Warning, windowTitle(), texto, QMessageBox::Ok, this);
        caixa->setAttribute(Qt::WA_DeleteOnClose);
        caixa->setWindowModality(Qt::ApplicationModal);
        caixa->show();
    });
    // activated comes only from the user's choice, so refilling the combo in carregarLinhas never
    // reloads the list.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { DBLookupComboBox1CloseUp(); });
    // A date typed by hand loads once it is whole (its last digit typed) or when it is left; a
    // date set otherwise (calendar, code) loads at once.
    connect(cxDateEdit1, &QDateEdit::dateChanged, this, [this] {
        // While the edit has the focus, a half-typed text that already parses as some date would
        // otherwise load the wrong day. The load waits until dataCompleta holds.
        if (!cxDateEdit1->hasFocus() || dataCompleta()) cxDateEdit1PropertiesChange();
    });
    // The last digit may leave the date as it was after the month: the text says it is whole.
    if (auto* texto = cxDateEdit1->findChild<QLineEdit*>())
        connect(texto, &QLineEdit::textChanged, this, [this] {
            if (cxDateEdit1->hasFocus() && dataCompleta()) cxDateEdit1PropertiesChange();
        });
    connect(cxDateEdit1, &QDateEdit::editingFinished, this, [this] { cxDateEdit1PropertiesChange(); });
    connect(cxGrid2, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { cxGridClick(i); });
    connect(cxGrid2, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        // A double click on a check column is its toggle, handled by the single click. Any other
        // column opens the entry as the fill-sheet button would.
        if (colunaDe(QStringLiteral("IMPRIMIR")) != i.column() && colunaDe(QStringLiteral("LIBERADA")) != i.column()) B_AlteraClick();
    });
    connect(b_SelecionarTodos, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { m_controle->selecionarTodos(); }); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { m_controle->desmarcarTodos(); }); });
    connect(b_InverterSelecao, &QToolButton::clicked, this, [this] { TratadorErros::executar(this, [this] { m_controle->inverterSelecao(); }); });
    // Runs last: it sets texts on every widget built above, including the grid's column captions.
    traduzir();
}

TF_DigitacaoPH::~TF_DigitacaoPH()
{
    // The children go after the controller: the date losing its focus must not reload the list.
    disconnect(cxDateEdit1, nullptr, this, nullptr);
    // The inner line edit has its own connection from the constructor and must be cut as well.
    if (auto* texto = cxDateEdit1->findChild<QLineEdit*>()) disconnect(texto, nullptr, this, nullptr);
    disconnect(DBLookupComboBox1, nullptr, this, nullptr);
}

void TF_DigitacaoPH::traduzir()
{
    framework::TF_EntryGrid5::traduzir();
    setWindowTitle(tr("Digitação de PH"));
    Label5->setText(tr("Linha Produção"));
    Label1->setText(tr("Data do Abate"));
    B_Altera->setTextos(tr("&Preencher Planilha"), tr("Preencher Planilha"));
    B_Filtro->setTextos(tr("Imprimir Planilha &Coleta"), tr("Imprime Planilha Coleta"));
    B_Print->setTextos(tr("&Imprimir Planilha Preenchida"), tr("Imprime Planilha Preenchida"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    // The indices follow the setDataSet order in the constructor; the captions left empty there
    // are filled here.
    if (auto* m = cxGrid2->queryModel()) {
        auto colunas = m->columns();
        colunas[1].title = tr("Fechamento Data/Hora");
        colunas[2].title = tr("Fechamento Sequência");
        colunas[3].title = tr("Abertura Data/Hora");
        colunas[4].title = tr("Abertura Sequência");
        colunas[0].title = tr("Câmara");
        colunas[5].title = tr("Imprimir");
        colunas[6].title = tr("Liberada");
        m->setColumns(colunas);
    }
}

db::Query* TF_DigitacaoPH::Q_LinhaProducao() const { return m_controle->Q_LinhaProducao; }
QVariant TF_DigitacaoPH::empresaLinha() const { return m_controle->empresaLinha(); }

int TF_DigitacaoPH::colunaDe(const QString& campo) const
{
    // A field that exists but is hidden yields -1. A click then matches no check column, so a
    // hidden LIBERADA column cannot be toggled.
    for (int c = 0; c < cxGrid2->model()->columnCount(); ++c)
        if (cxGrid2->fieldName(c).compare(campo, Qt::CaseInsensitive) == 0) return cxGrid2->isColumnHidden(c) ? -1 : c;
    return -1;
}

void TF_DigitacaoPH::carregarLinhas()
{
    // No change signal is sent while the combo is cleared and refilled.
    const QSignalBlocker b(DBLookupComboBox1);
    DBLookupComboBox1->clear();
    db::Query& q = *m_controle->Q_LinhaProducao;
    // Walking the rows moves the query's cursor. The bookmark puts it back where the controller
    // left it.
    const db::Query::Bookmark atual = q.bookmark();
    for (q.first(); !q.eof(); q.next())
        DBLookupComboBox1->addItem(q.fieldByName(QStringLiteral("DESCRICAO")).asString(), q.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).value());
    q.gotoBookmark(atual);
    // Selects the first line when the query has rows, and leaves the combo blank when it is empty.
    DBLookupComboBox1->setCurrentIndex(q.isEmpty() ? -1 : 0);
}

void TF_DigitacaoPH::FormShow()
{
    framework::TF_EntryGrid5::FormShow();
    // The date set below must not reload through cxDateEdit1PropertiesChange. The line and date
    // are handed to the controller directly, and the single Localiza click then loads once.
    m_carregando = true;
    m_controle->abrirLinhas();
    carregarLinhas();
    {
        const QSignalBlocker b(cxDateEdit1);
        // The slaughter date starts from the server's date, not the station's clock.
        cxDateEdit1->setDate(module::dataServidor().date());
    }
    m_controle->setDataAbate(cxDateEdit1->date());
    m_carregando = false;
    B_Localiza->click();
}

void TF_DigitacaoPH::B_LocalizaClick()
{
    // The date being typed keeps the focus, or the keys that follow it are lost.
    if (focusWidget() != cxDateEdit1) framework::TF_EntryGrid5::B_LocalizaClick();
    TratadorErros::executar(this, [this] {
        m_controle->localizar();
        // Recorded so that leaving the date edit on the date just loaded does not reload it.
        m_dataCarregada = m_controle->dataAbate();
        // The last column is LIBERADA, by the setDataSet order. It is shown only when the
        // controller allows it.
        const int liberada = cxGrid2->model()->columnCount() - 1;
        cxGrid2->setColumnHidden(liberada, !m_controle->mostraLiberada());
        Ativa_Desativa_Botoes();
    });
}

void TF_DigitacaoPH::DBLookupComboBox1CloseUp()
{
    // The item data is the ID_LINHA_PRODUCAO stored by carregarLinhas.
    m_controle->selecionarLinha(DBLookupComboBox1->currentData());
    B_Localiza->click();
}

void TF_DigitacaoPH::cxDateEdit1PropertiesChange()
{
    // Changing and then leaving the same date loads it once.
    if (m_carregando || cxDateEdit1->date() == m_dataCarregada) return;
    m_controle->setDataAbate(cxDateEdit1->date());
    B_Localiza->click();
}

bool TF_DigitacaoPH::dataCompleta() const
{
    const auto* texto = cxDateEdit1->findChild<QLineEdit*>();
    // Without an inner line edit, the date counts as whole.
    if (!texto) return true;
    // Two conditions must hold: the cursor sits at the end of the text, and the text, read in the
    // display format, gives the same date the edit holds. A partial or unparsable text fails the
    // second test.
    return texto->cursorPosition() == texto->text().size()
           && QDate::fromString(texto->text(), cxDateEdit1->displayFormat()) == cxDateEdit1->date();
}

void TF_DigitacaoPH::cxGridClick(const QModelIndex& index)
{
    if (!index.isValid()) return;
    const bool imprimir = index.column() == colunaDe(QStringLiteral("IMPRIMIR"));
    const bool liberada = index.column() == colunaDe(QStringLiteral("LIBERADA"));
    if (!imprimir && !liberada) return;
    TratadorErros::executar(this, [this, index, imprimir] {
        // Grid rows map to query rows, so moving MainTable selects the record that the controller
        // toggles.
        MainTable->moveTo(index.row());
        if (imprimir) m_controle->alternarImprimir();
        else m_controle->alternarLiberada();
    });
}

void TF_DigitacaoPH::B_AlteraClick()
{
    TratadorErros::executar(this, [this] {
        {
            // One server routine fills the chamber's halves: nothing to count from here, so the
            // station shows it is busy until the server answers.
            framework::CursorEspera espera;
            // When gerarItens returns false, no entry opens. The inner scope ends the wait cursor
            // before the entry form is shown.
            if (!m_controle->gerarItens()) return;
        }
        abrirPreenchimento();
    });
}

void TF_DigitacaoPH::B_FiltroClick() { imprimir(0); }
void TF_DigitacaoPH::B_PrintClick() { imprimir(1); }

void TF_DigitacaoPH::imprimir(int planilha)
{
    // preenchido is set before the repaint and the dialog, which reads it through the form. The 0
    // and 1 values are given by the two print buttons.
    framework::TF_EntryGrid5::B_PrintClick();
    preenchido = planilha;
    repaint();
    // IN-clause slot 0 is rebuilt from the marked ids every time, so no id from an earlier print
    // stays.
    module::limparClausulaIn(0);
    const QList<double> ids = m_controle->marcados();
    for (double id : ids) module::inserirClausulaIn(0, id);
    if (ids.isEmpty()) {
        QMessageBox::critical(this, windowTitle(), tr("É necessário selecionar o(s) histórico(s) que deseja Imprimir."), QMessageBox::Ok);
        cxGrid2->setFocus();
        // With nothing marked, the message is shown first; db::Abort then ends the print before
        // any dialog opens.
        throw db::Abort();
    }
    abrirImpressao();
}

void TF_DigitacaoPH::abrirPreenchimento()
{
    // The entry lives on the stack, so it exists only until this method returns. detalheAberto
    // reaches listeners before AlteraRegistro shows it.
    TF_DigitacaoPHDetalhe detalhe(m_controle, this);
    Q_EMIT detalheAberto(&detalhe);
    db::Query* cabecalho = MainTable;
    detalhe.AlteraRegistro(cabecalho);
}

// Modal without a nested loop; the dialog is released when it closes.
void TF_DigitacaoPH::abrirImpressao()
{
    // The dialog gets the form itself to read preenchido and relatorios(). open() returns at once,
    // and WA_DeleteOnClose frees the dialog when it closes.
    auto* dialogo = new TF_DigitacaoPHPlanilhaPreenchida(*this, this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

void TF_DigitacaoPH::B_SairClick()
{
    bool ok = true;
    TratadorErros::executar(this, [this, &ok] {
        // Cleared before the post: if postarPendente throws, ok stays false and the form does not
        // close. It is set again only when the post finishes.
        ok = false;
        m_controle->postarPendente();
        ok = true;
    });
    if (ok) framework::TF_EntryGrid5::B_SairClick();
}

} // namespace zanto::ph
