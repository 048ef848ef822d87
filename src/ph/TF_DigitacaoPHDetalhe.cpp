#include "ph/TF_DigitacaoPHDetalhe.h"
#include "devices/ScaleItems.h"
#include "framework/SomErro.h"
#include "framework/TDBEdit.h"
#include "framework/TDBGrid.h"
#include "framework/TF_MensagemPadrao.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TNumEdit.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "framework/TratadorErros.h"
#include "labels/TelaEtiquetas.h"
#include "ph/AnomalyPanel.h"
#include "ph/CarcassEntryController.h"
#include "ph/ChamberOpeningController.h"
#include "ph/EntryFormView.h"
#include "ph/EntryFormWidgets.h"
#include "ph/OpenedChamber.h"
#include "ph/SecondCopyController.h"
#include "ph/SecondCopyDialogs.h"
#include "ph/TF_DigitacaoPHDetalheBaixaManual.h"
#include "ph/TF_DigitacaoPHDetalheBalanca.h"
#include "ph/TF_DigitacaoPHDetalheEstorno.h"
#include "ph/WeighingController.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QHeaderView>
#include <QLayout>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace zanto::ph {

using framework::TratadorErros;

TF_DigitacaoPHDetalhe::TF_DigitacaoPHDetalhe(ChamberOpeningController* lista, QWidget* parent)
    : framework::TF_DetailGrid5(parent), m_abertura(new OpenedChamber(lista, this))
{
    setObjectName(QStringLiteral("F_DigitacaoPHDetalhe"));
    // The operator works here all day: the form takes the whole screen, the halves what is left.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Never larger than the screen, whatever its contents ask (a scaled screen): a minimum of our
    // own keeps the layout from setting one.
    setMinimumSize(1, 1);
    m_controle = m_abertura->itens();
    m_pesagem = m_abertura->pesagem();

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

    montarTela(lista->MainTable);

    // The warnings of the rows and of the chamber (a header date that is not one) do not hold the
    // station: their boxes open without a loop of their own.
    connect(m_controle, &CarcassEntryController::aviso, this, [this](const QString& texto) { avisar(texto); });
    connect(m_abertura, &OpenedChamber::aviso, this, [this](const QString& texto) { avisar(texto); });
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
    // The operator's message holds the next readings until it is closed, without a loop of its
    // own. It opens once the event at hand is done: one from the opening would otherwise open
    // before the form itself is shown, and stay behind it.
    connect(m_pesagem, &WeighingController::mensagem, this, [this](const QString& t) {
        m_pesagem->mensagemAberta();
        QTimer::singleShot(0, this, [this, t] {
            const QPointer<WeighingController> pesagem(m_pesagem);
            framework::abrirMensagemPadrao(this, t, 27, true, [pesagem] {
                if (pesagem) pesagem->mensagemFechada();
            });
        });
    });
    connect(m_pesagem, &WeighingController::aviso, this, [this](const QString& t) { avisar(t); });
    connect(m_pesagem, &WeighingController::erroRotina, this,
            [this](const QString& t) { avisar(tr("Erro na Rotina de Pesagem Genérica. Erro:") + t, true); });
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
        setLamp(l, acesa);
        l->setToolTip(acesa ? tr("Ativo") : tr("Inativo"));
        // The database lamp shows only while the link is lost.
        if (l == ComLedBanco) {
            ComLedBanco->setVisible(!acesa);
            lblLedBanco->setVisible(!acesa);
        }
    });
    connect(m_pesagem, &WeighingController::quadrosBalanca, this, [this](int danificados, bool ultimoDanificado) {
        setLampWarning(ComLedBalanca, ultimoDanificado);
        const QString texto = tr("%n quadro(s) danificado(s) da balança", nullptr, danificados);
        ComLedBalanca->setToolTip(texto);
        lblQuadrosBalanca->setText(texto);
        lblQuadrosBalanca->setStyleSheet(ultimoDanificado ? QStringLiteral("color: #c06000; font-weight: bold;") : QString());
        lblQuadrosBalanca->setVisible(danificados > 0);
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
    // A form that goes without a close (its loop ended by the program's end, on a signal) still
    // has its devices open: they close here, while every widget is there, and what their links
    // say as they close no longer reaches this form.
    QObject::disconnect(m_abertura, nullptr, this, nullptr);
    for (QObject* o : m_abertura->findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
    m_abertura->fecharDispositivos();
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
    const EntryFormView::Station e = EntryFormView::station(m_abertura->estacao());
    cxGrid1DBTableView1->setColumnHidden(10, !e.checkColumn);
    anomalias->abrir();
    if (e.barCodePanel) mostrarLeitorTeclado(*e.barCodePanel);
    ComLed3->setVisible(e.tagLamp);
    lblLedLeitorEtiqueta->setVisible(e.tagLamp);
    ComLedPH->setVisible(e.phLamp);
    lblLedLeitorPH->setVisible(e.phLamp);
    m_phEditavel = e.phEditable;
    for (auto* b : {btnAbrirPesagem, btnEstorno, btnSegundaVia, btnBaixarCarcaca, btnBalanca}) b->setVisible(e.weighingCommands);
    btnSegundaVia->setEnabled(e.weighingCommands);
    btnBaixarCarcaca->setEnabled(e.weighingCommands);
    btnBalanca->setEnabled(e.weighingCommands);
    lblMensagem->setVisible(e.weighingCommands);
    cxGrid1DBTableView1->setColumnHidden(colunaPeso(), !e.weighingCommands);
    grbPesagem->setVisible(e.weighingGroup);
    if (e.weighingCommands) mostrarLinhas();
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
    // Opened, not run: the station goes on behind the search.
    auto pesquisa = std::make_unique<framework::TF_PesquisaGlobal5>(this);
    pesquisa->setAttribute(Qt::WA_DeleteOnClose);
    pesquisa->abrir(OpenedChamber::consultaFiscais(), 1, 2, 1, framework::pgWordSearch, [this](const QVariant& codigo) {
        if (codigo.isNull()) return;
        TratadorErros::executar(this, [this, codigo] {
            m_abertura->definirFiscal(codigo);
            DBEdit2->lerCampo();
            DBEdit2Exit();
        });
    });
    pesquisa.release();
}

void TF_DigitacaoPHDetalhe::DBEdit2Exit()
{
    m_abertura->atualizarNomeFiscal();
}

bool TF_DigitacaoPHDetalhe::eventFilter(QObject* o, QEvent* e)
{
    const bool pressionada = e->type() == QEvent::KeyPress;
    if ((!pressionada && e->type() != QEvent::ShortcutOverride) || !o->isWidgetType() || !isVisible()) return false;
    auto* w = static_cast<QWidget*>(o);
    // With a serial reader and the grid given to the tags, nothing may hold the focus: the keys
    // then reach the form itself.
    QWidget* foco = QApplication::focusWidget();
    if (w->window() != this || (w != foco && !(w == this && !foco))) return false;
    // A box in front of the form (a message, a device warning) has the keys, not the station.
    if (QWidget* caixa = QApplication::activeModalWidget(); caixa && caixa != this) return false;
    const int codigo = static_cast<QKeyEvent*>(e)->key();
    const EntryFormView::Command comando = EntryFormView::command(codigo, m_pesagem->maquina.aberta());
    // Dropped before the exit shortcut sees it (the override) and before the dialog does.
    if (comando == EntryFormView::Command::Drop) {
        e->accept();
        return true;
    }
    if (!pressionada) return false;
    if ((codigo == Qt::Key_Return || codigo == Qt::Key_Enter) && qobject_cast<framework::TNumEdit*>(w)
        && cxGrid1DBTableView1->isAncestorOf(w)) {
        proximaCelulaAposPH(w);
        return true;
    }
    auto clicar = [](framework::TSpeedButton* b) {
        if (b->isVisible() && b->isEnabled()) b->click();
    };
    // The form sees the function keys first; the key still goes on to the control.
    switch (comando) {
    case EntryFormView::Command::OpenWeighing: clicar(btnAbrirPesagem); break;
    case EntryFormView::Command::Reversal: clicar(btnEstorno); break;
    case EntryFormView::Command::WriteOff: clicar(btnBaixarCarcaca); break;
    case EntryFormView::Command::SecondCopy:
        clicar(btnSegundaVia);
        if (w == DBEdit2) TratadorErros::executar(this, [this] { SpeedButton2Click(); });
        break;
    case EntryFormView::Command::Confirm:
        if (btnConfirma->isVisible() && btnConfirma->isEnabled()) btnConfirma->click();
        break;
    case EntryFormView::Command::Scale: clicar(btnBalanca); break;
    case EntryFormView::Command::Tare:
        if (edtTara->isVisible()) edtTara->setFocus();
        break;
    case EntryFormView::Command::Close:
    case EntryFormView::Command::Drop:
    case EntryFormView::Command::None: break;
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
    const EntryFormView::Weighing v = EntryFormView::weighing(m_pesagem->maquina);
    btnAbrirPesagem->setTextos(v.open ? tr("F1-E&ncerrar Pesagem") : tr("F1-&Abrir Pesagem"), tr("Abrir Pesagem"));
    btnAbrirPesagem->setStyleSheet(v.open ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
    lblPesagemDesativada->setVisible(!v.open);
    lblPesagemDesativada->setText(tr("Pesagem Desativada"));
    // The captions keep their text when hidden: the panel keeps the same room in both states.
    lblPesoBruto->setText(tr("Peso Bruto"));
    lblTaraPesagem->setText(tr("Tara"));
    lblPesoLiquido->setText(tr("Líquido"));
    for (QLabel* l : {lblPesoBruto, lblTaraPesagem, lblPesoLiquido, txtPesoBruto, txtTara, txtPesoLiquido}) l->setVisible(v.open);
    txtPesoBruto->setText(v.gross);
    txtTara->setText(v.tare);
    txtPesoLiquido->setText(v.net);
    btnConfirma->setEnabled(v.confirmable);
    setLamp(LedConfirma, v.confirmable);
    // While weighing, the tags choose the current row.
    cxGrid1DBTableView1->setEnabled(!v.open);
}

void TF_DigitacaoPHDetalhe::resizeEvent(QResizeEvent* e)
{
    framework::TF_DetailGrid5::resizeEvent(e);
    ajustarPesos();
}

void TF_DigitacaoPHDetalhe::ajustarPesos()
{
    // Sized on the screen, not while the form is built.
    if (!isVisible()) return;
    // Readable from two metres: the weights take the room the form has (a tenth of its height,
    // a twentieth of its width for the font at 12-pixel text, less when the text is larger, as
    // the halves' columns are wider then) as long as the rest still fits and the halves show
    // their columns whole; never smaller than the designed 22 points. The idle text takes half.
    const int texto = std::max(12, QFontInfo(font()).pixelSize());
    const int desejado = std::max(tamanhoMinimoPesos(), std::min(height() / 10, width() * 12 / (20 * texto)));
    if (m_tamanhoPeso == desejado) return;
    m_tamanhoPeso = desejado;
    caberPesos(desejado);
}

int TF_DigitacaoPHDetalhe::tamanhoMinimoPesos() const
{
    QFont desenho = font();
    desenho.setPointSize(22);
    return QFontInfo(desenho).pixelSize();
}

void TF_DigitacaoPHDetalhe::caberPesos(int de)
{
    const int minimo = tamanhoMinimoPesos();
    for (int tamanho = de;; tamanho -= 2) {
        tamanhoPesos(std::max(tamanho, minimo), QFontInfo(font()).pixelSize());
        if (tamanho <= minimo) break;
        layout()->activate();
        const QSize precisa = minimumSizeHint();
        if (precisa.width() <= width() && precisa.height() <= height() && colunasInteiras()) break;
    }
}

bool TF_DigitacaoPHDetalhe::colunasInteiras() const
{
    // The columns keep their widths; the last takes what they leave, which must hold it whole.
    auto* g = cxGrid1DBTableView1;
    int ultima = -1;
    int largura = 0;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c)) {
            largura += g->columnWidth(c);
            ultima = c;
        }
    if (ultima < 0) return true;
    largura += std::max(g->horizontalHeader()->sectionSizeHint(ultima), static_cast<const QAbstractItemView*>(g)->sizeHintForColumn(ultima))
               - g->columnWidth(ultima);
    // With room for the rows' scroll bar, which comes when the rows outgrow the grid.
    const int barra = g->verticalScrollBar()->isVisible() ? 0 : g->verticalScrollBar()->sizeHint().width();
    return largura + barra <= g->viewport()->width();
}

void TF_DigitacaoPHDetalhe::tamanhoPesos(int tamanho, int base)
{
    // Through the panel's style sheet, which sets its labels' fonts: the layout sees the size.
    pnlPesagem->setStyleSheet(QStringLiteral("#pnlPesagem { background: black; } QLabel { color: lime; font-weight: bold; } "
                                             "#txtPesoBruto, #txtTara, #txtPesoLiquido { font-size: %1px; } "
                                             "#lblPesagemDesativada { font-size: %2px; }")
                                  .arg(tamanho)
                                  .arg(std::max(base, tamanho / 2)));
    for (QLabel* l : {txtPesoBruto, txtTara, txtPesoLiquido}) {
        l->ensurePolished();
        const QFontMetrics m = l->fontMetrics();
        // A weight of three whole digits sets the width: no value moves the layout. A line as
        // tall as the digits: no room is spent on the font's descent and accents.
        l->setMinimumWidth(m.horizontalAdvance(QStringLiteral("888.888")));
        l->setMaximumHeight(m.tightBoundingRect(QStringLiteral("0123456789-")).height() + 8);
    }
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
        avisar(tr("É Necessário Abrir a Pesagem!"));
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

void TF_DigitacaoPHDetalhe::avisar(const QString& texto, bool erro)
{
    // Once the event at hand is done: a warning of the opening would otherwise open before the
    // form itself is shown, and stay behind it while the form took the keys.
    QTimer::singleShot(0, this, [this, texto, erro] {
        auto* box = new QMessageBox(erro ? QMessageBox::Critical : QMessageBox::Warning, windowTitle(), texto, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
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
