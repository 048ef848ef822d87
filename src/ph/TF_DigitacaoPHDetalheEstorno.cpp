/*
 * Builds the weighing-reversal dialog and connects it to a LabelReversalController, which holds
 * all of its state. Operator actions (radio buttons, the F2 to F8 keys, the tag edit, reader
 * codes) become controller calls run under TratadorErros::executar. The controller's
 * estadoAlterado signal makes atualizarTela redraw every widget from its getters. Its other
 * signals ask for a message, the missing-tag box or a yes/no question, each opened without
 * blocking, and the answers go back through mensagemFechada, avisoFechado and confirmar. showEvent
 * starts the controller and takes the reader, and done gives the reader back before the dialog
 * closes.
 */
#include "ph/TF_DigitacaoPHDetalheEstorno.h"
#include "framework/TF_ImpressaoEtiquetasMensagem.h"
#include "framework/TF_MensagemPadrao.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "framework/TratadorErros.h"
#include "ph/EstacaoPesagem.h"
#include "ph/LabelReversalController.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace zanto::ph {

using framework::TratadorErros;
using Entrada = LabelReversalController::Entrada;
using Modo = LabelReversalController::Modo;

// Builds the widgets top to bottom, then wires them, and ends with traduzir and atualizarTela so
// the first paint already shows the texts and the controller's state.
TF_DigitacaoPHDetalheEstorno::TF_DigitacaoPHDetalheEstorno(EstacaoPesagem& estacao, QWidget* parent)
    : framework::TFilter5(parent)
{
    setObjectName(QStringLiteral("F_DigitacaoPHDetalheEstorno"));
    // Created before anything else because the message-queue lambda and every connection below
    // call it.
    m_controle = new LabelReversalController(estacao, this);
    F_ImpressaoEtiquetasMensagem = new framework::TF_ImpressaoEtiquetasMensagem(this);
    m_mensagens = new framework::FilaMensagens(this);
    // When the last queued message is closed, the controller is told. If an answer arrived while
    // messages were still pending (m_fecharAposMensagens), the dialog closes now with Accepted.
    connect(m_mensagens, &framework::FilaMensagens::vazia, this, [this] {
        m_controle->mensagemFechada();
        if (m_fecharAposMensagens) done(QDialog::Accepted);
    });

    // Toolbar button; F8 clicks it through the shortcut wired further down.
    btnConfigurar = Panel_ToolBar->addButton(QStringLiteral("btnConfigurar"), {}, {}, QStyle::SP_FileDialogDetailedView);
    connect(btnConfigurar, &QToolButton::clicked, this, [this] { btnConfigurarClick(); });

    auto* raiz = new QVBoxLayout(clientArea());
    auto* linha = new QHBoxLayout;
    GroupBox1 = new QGroupBox(clientArea());
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    rdbEntradaLeitor = new QRadioButton(GroupBox1);
    rdbEntradaLeitor->setObjectName(QStringLiteral("rdbEntradaLeitor"));
    rdbEntradaManual = new QRadioButton(GroupBox1);
    rdbEntradaManual->setObjectName(QStringLiteral("rdbEntradaManual"));
    auto* l1 = new QVBoxLayout(GroupBox1);
    l1->addWidget(rdbEntradaLeitor);
    l1->addWidget(rdbEntradaManual);
    GroupBox2 = new QGroupBox(clientArea());
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    rdbUltimaPesagem = new QRadioButton(GroupBox2);
    rdbUltimaPesagem->setObjectName(QStringLiteral("rdbUltimaPesagem"));
    rdbEtiqueta = new QRadioButton(GroupBox2);
    rdbEtiqueta->setObjectName(QStringLiteral("rdbEtiqueta"));
    edtEtiqueta = new QLineEdit(GroupBox2);
    edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
    btnPesquisar = new QPushButton(GroupBox2);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    auto* l2 = new QGridLayout(GroupBox2);
    l2->addWidget(rdbUltimaPesagem, 0, 0);
    l2->addWidget(rdbEtiqueta, 0, 1);
    l2->addWidget(edtEtiqueta, 1, 0);
    l2->addWidget(btnPesquisar, 1, 1);
    linha->addWidget(GroupBox1);
    linha->addWidget(GroupBox2, 1);
    raiz->addLayout(linha);

    grbDetalhes = new QGroupBox(clientArea());
    grbDetalhes->setObjectName(QStringLiteral("grbDetalhes"));
    auto* form = new QFormLayout(grbDetalhes);
    // Each call puts the value label into the given member and adds a title label to m_rotulos.
    // traduzir fills those titles by position, so the call order here must match the order of its
    // titulos list.
    auto rotulo = [&](QLabel*& alvo, const char* nome) {
        alvo = new QLabel(grbDetalhes);
        alvo->setObjectName(QString::fromLatin1(nome));
        auto* titulo = new QLabel(grbDetalhes);
        m_rotulos << titulo;
        form->addRow(titulo, alvo);
    };
    rotulo(lblProduto, "lblProduto");
    rotulo(lblLote, "lblLote");
    rotulo(lblDataProducao, "lblDataProducao");
    rotulo(lblQuantidade, "lblQuantidade");
    rotulo(lblSerie, "lblSerie");
    rotulo(lblPesoBruto, "lblPesoBruto");
    rotulo(lblTara, "lblTara");
    rotulo(lblPesoLiquido, "lblPesoLiquido");
    rotulo(lblUsuario, "lblUsuario");
    raiz->addWidget(grbDetalhes, 1);

    // A scanned code is handled under TratadorErros::executar, like every operator action below.
    connect(m_controle, &LabelReversalController::codigoLido, this, [this](const QString& t) {
        TratadorErros::executar(this, [this, t] { ComDataPacketLeitorPacket(t); });
    });
    // Whatever result the missing-tag box closes with, the controller hears avisoFechado.
    connect(F_ImpressaoEtiquetasMensagem, &QDialog::finished, m_controle, &LabelReversalController::avisoFechado);

    // The groups make each pair exclusive; atualizarTela briefly lifts m_modo's exclusivity to
    // clear both mode buttons.
    m_entrada = new QButtonGroup(this);
    m_entrada->addButton(rdbEntradaLeitor);
    m_entrada->addButton(rdbEntradaManual);
    m_modo = new QButtonGroup(this);
    m_modo->addButton(rdbUltimaPesagem);
    m_modo->addButton(rdbEtiqueta);
    // Wraps an action so it runs only for the button that becomes checked (toggled also fires for
    // the one unchecked) and never while atualizarTela sets the checks itself, which would
    // otherwise call back into the controller during a redraw.
    auto acao = [this](const std::function<void()>& f) {
        return [this, f](bool marcado) {
            if (marcado && !m_atualizando) TratadorErros::executar(this, f);
        };
    };
    connect(rdbEntradaLeitor, &QRadioButton::toggled, this, acao([this] { m_controle->selecionarEntrada(Entrada::Leitor); }));
    connect(rdbEntradaManual, &QRadioButton::toggled, this, acao([this] { m_controle->selecionarEntrada(Entrada::Manual); }));
    connect(rdbUltimaPesagem, &QRadioButton::toggled, this, acao([this] { m_controle->selecionarModo(Modo::UltimaPesagem); }));
    // Choosing the tag mode also puts the cursor in the edit so the operator can type at once.
    connect(rdbEtiqueta, &QRadioButton::toggled, this, acao([this] {
                m_controle->selecionarModo(Modo::Etiqueta);
                edtEtiqueta->setFocus();
            }));
    // Leaving the edit and pressing Pesquisar both end in edtEtiquetaExit, which filters out
    // redraws, read-only state and repeats of the shown code.
    connect(edtEtiqueta, &QLineEdit::editingFinished, this, [this] { TratadorErros::executar(this, [this] { edtEtiquetaExit(); }); });
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { TratadorErros::executar(this, [this] { edtEtiquetaExit(); }); });

    // Every state change redraws the whole dialog; there are no partial updates.
    connect(m_controle, &LabelReversalController::estadoAlterado, this, [this] { atualizarTela(); });
    // A code set by the controller is written into the edit with setText, which does not emit
    // editingFinished, so it does not trigger a new search.
    connect(m_controle, &LabelReversalController::codigoAlterado, this, [this](const QString& c) { edtEtiqueta->setText(c); });
    connect(m_controle, &LabelReversalController::mensagem, this, [this](const QString& t, module::MessageKind k) { mostrarMensagem(t, k); });
    connect(m_controle, &LabelReversalController::etiquetaInexistente, this, [this](const QString& t) { mostrarEtiquetaInexistente(t); });
    connect(m_controle, &LabelReversalController::confirmacaoPedida, this, [this](const QString& t) { perguntar(t); });

    // The dialog sees these keys before any control.
    auto tecla = [this](Qt::Key k, std::function<void()> f) {
        // WindowShortcut lets the key fire wherever the focus is inside this window, and the
        // action runs under executar.
        auto* s = new QShortcut(QKeySequence(k), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, f] { TratadorErros::executar(this, f); });
    };
    tecla(Qt::Key_F2, [this] { m_controle->selecionarModo(Modo::UltimaPesagem); });
    tecla(Qt::Key_F3, [this] {
        m_controle->selecionarModo(Modo::Etiqueta);
        edtEtiqueta->setFocus();
    });
    // F5 clicks OK only while it is enabled; F4 clicks Cancel without that check.
    tecla(Qt::Key_F5, [this] {
        if (SpeedButton2->isEnabled()) SpeedButton2->click();
    });
    tecla(Qt::Key_F4, [this] { SpeedButton1->click(); });
    tecla(Qt::Key_F8, [this] { btnConfigurar->click(); });

    // The filter colours these two buttons' text while they hold focus.
    for (QRadioButton* r : {rdbEntradaLeitor, rdbEntradaManual}) r->installEventFilter(this);
    resize(640, 420);
    TF_DigitacaoPHDetalheEstorno::traduzir();
    atualizarTela();
}

// The base texts are set first, then this dialog's own texts are set over them.
void TF_DigitacaoPHDetalheEstorno::traduzir()
{
    TFilter5::traduzir();
    setWindowTitle(tr("Estorno Pesagem"));
    SpeedButton2->setText(tr("<F5> &OK"));
    SpeedButton1->setText(tr("<F4> &Cancel"));
    btnConfigurar->setText(tr("<F8> Con&figurar"));
    GroupBox1->setTitle(tr("Forma de Entrada"));
    rdbEntradaLeitor->setText(tr("Leitor"));
    rdbEntradaManual->setText(tr("Manual"));
    rdbUltimaPesagem->setText(tr("<F2> Última Pesagem"));
    rdbEtiqueta->setText(tr("<F3> Etiqueta"));
    btnPesquisar->setText(tr("Pesquisar"));
    grbDetalhes->setTitle(tr("Detalhes da Etiqueta"));
    const QStringList titulos{tr("Produto:"), tr("Lote:"), tr("Data Produção:"), tr("Quantidade:"), tr("Número de Série:"),
                              tr("Peso Bruto:"), tr("Tara:"), tr("Peso Líquido:"), tr("Usuário:")};
    // Titles go to m_rotulos by index, stopping at the shorter list. With the nine rotulo calls
    // and nine titles, index 4 ("Número de Série:") goes to the title beside lblSerie.
    for (int i = 0; i < m_rotulos.size() && i < titulos.size(); ++i) m_rotulos[i]->setText(titulos[i]);
}

// m_atualizando stays true for the whole redraw so the toggled handlers and edtEtiquetaExit ignore
// the changes made here.
void TF_DigitacaoPHDetalheEstorno::atualizarTela()
{
    m_atualizando = true;
    const LabelReversalController& c = *m_controle;
    rdbEntradaLeitor->setEnabled(c.leitorPermitido());
    (c.entrada() == Entrada::Leitor ? rdbEntradaLeitor : rdbEntradaManual)->setChecked(true);
    rdbUltimaPesagem->setEnabled(c.escolhaHabilitada());
    rdbEtiqueta->setEnabled(c.escolhaHabilitada());
    // With the reader entry neither choice is selected.
    m_modo->setExclusive(false);
    rdbUltimaPesagem->setChecked(c.modo() == Modo::UltimaPesagem);
    rdbEtiqueta->setChecked(c.modo() == Modo::Etiqueta);
    m_modo->setExclusive(true);
    const bool editavel = c.codigoEditavel();
    edtEtiqueta->setReadOnly(!editavel);
    QPalette p = edtEtiqueta->palette();
    // With the reader entry and no mode the edit is white. Otherwise it takes the dialog's Base
    // colour when editable and its Button colour when read-only, so a locked edit looks like a
    // panel.
    p.setColor(QPalette::Base, c.entrada() == Entrada::Leitor && c.modo() == Modo::Nenhum ? QColor(Qt::white)
                               : editavel                                                ? palette().color(QPalette::Base)
                                                                                         : palette().color(QPalette::Button));
    edtEtiqueta->setPalette(p);
    btnPesquisar->setEnabled(editavel);
    // The nine detail labels are copied from the controller's detalhes() on every redraw.
    const auto& d = c.detalhes();
    lblProduto->setText(d.produto);
    lblLote->setText(d.lote);
    lblDataProducao->setText(d.dataProducao);
    lblQuantidade->setText(d.quantidade);
    lblSerie->setText(d.serie);
    lblPesoBruto->setText(d.pesoBruto);
    lblTara->setText(d.tara);
    lblPesoLiquido->setText(d.pesoLiquido);
    lblUsuario->setText(d.usuario);
    SpeedButton2->setEnabled(c.okHabilitado());
    m_atualizando = false;
}

// Focus changes on the two entry radio buttons the constructor filters turn their text red on
// focus in and black on focus out. The event is then passed to the base filter.
bool TF_DigitacaoPHDetalheEstorno::eventFilter(QObject* o, QEvent* e)
{
    // The entry choice with the focus is drawn red.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
        auto* r = static_cast<QRadioButton*>(o);
        QPalette p = r->palette();
        p.setColor(QPalette::WindowText, e->type() == QEvent::FocusIn ? QColor(Qt::red) : QColor(Qt::black));
        r->setPalette(p);
    }
    return TFilter5::eventFilter(o, e);
}

void TF_DigitacaoPHDetalheEstorno::showEvent(QShowEvent* e)
{
    TFilter5::showEvent(e);
    // The flag is reset on every show so estornado() reports only this session.
    m_estornado = false;
    TratadorErros::executar(this, [this] {
        // iniciar runs before entrada() is read, so focus goes to the entry button of the freshly
        // started state. The reader is then taken and any old scanned code cleared.
        m_controle->iniciar();
        (m_controle->entrada() == Entrada::Leitor ? rdbEntradaLeitor : rdbEntradaManual)->setFocus();
        abrirLeitor();
        CodBarra.clear();
    });
}

void TF_DigitacaoPHDetalheEstorno::abrirLeitor()
{
    m_controle->tomarLeitor();
}

void TF_DigitacaoPHDetalheEstorno::fecharLeitor()
{
    m_controle->devolverLeitor();
}

// accept, reject and the answer path all end here, so the reader is handed back before the base
// closes the dialog.
void TF_DigitacaoPHDetalheEstorno::done(int r)
{
    fecharLeitor();
    TFilter5::done(r);
}

void TF_DigitacaoPHDetalheEstorno::aplicarCodigoLido()
{
    // An empty code is ignored; otherwise the trimmed code goes to the controller.
    if (CodBarra.isEmpty()) return;
    m_controle->aplicarCodigoLido(CodBarra.trimmed());
}

void TF_DigitacaoPHDetalheEstorno::edtEtiquetaExit()
{
    // Skips redraw-driven exits and a read-only edit, where the text came from the controller, not
    // the operator.
    if (m_atualizando || edtEtiqueta->isReadOnly()) return;
    // Leaving the edit for OK does not look the shown label up again.
    if (m_controle->okHabilitado() && edtEtiqueta->text() == m_controle->codigo()) return;
    // The text goes untrimmed, as typed.
    m_controle->pesquisar(edtEtiqueta->text());
}

void TF_DigitacaoPHDetalheEstorno::ComDataPacketLeitorPacket(const QString& texto)
{
    // A code that is blank after trimming is dropped. Otherwise it is applied and the focus moves
    // on to the next control.
    CodBarra = texto.trimmed();
    if (CodBarra.isEmpty()) return;
    aplicarCodigoLido();
    focusNextChild();
}

void TF_DigitacaoPHDetalheEstorno::SpeedButton2Click()
{
    // The OK guard repeats okHabilitado because the method can be reached without the button, for
    // example as a slot.
    if (!m_controle->okHabilitado()) return;
    soltarFoco();
    // The question returns through confirmacaoPedida, which calls perguntar.
    m_controle->pedirConfirmacao();
}

void TF_DigitacaoPHDetalheEstorno::perguntar(const QString& texto)
{
    // A non-blocking box that defaults to No and deletes itself when closed. Whatever it was
    // closed with, finished calls responder, which treats anything but Yes as No.
    auto* caixa = new QMessageBox(QMessageBox::Question, windowTitle(), texto, QMessageBox::Yes | QMessageBox::No, this);
    caixa->setDefaultButton(QMessageBox::No);
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    connect(caixa, &QDialog::finished, this,
            [this, caixa] { responder(caixa->standardButton(caixa->clickedButton()) == QMessageBox::Yes); });
    caixa->open();
}

void TF_DigitacaoPHDetalheEstorno::responder(bool sim)
{
    // ok becomes true only after confirmar returns, so if executar's block stops early the dialog
    // stays open.
    bool ok = false;
    TratadorErros::executar(this, [this, sim, &ok] {
        // confirmar's result becomes estornado() whichever way the operator answered. The dialog
        // closes with Accepted after either answer.
        m_estornado = m_controle->confirmar(sim);
        ok = true;
    });
    // A failed reversal block leaves the dialog open.
    if (!ok) return;
    // With messages still queued, closing waits for the queue's vazia signal.
    if (m_mensagens->pendente()) m_fecharAposMensagens = true;
    else done(QDialog::Accepted);
}

void TF_DigitacaoPHDetalheEstorno::mostrarMensagem(const QString& texto, module::MessageKind kind)
{
    // The controller is told a message is open before it is queued; the queue's vazia signal later
    // calls mensagemFechada.
    m_controle->mensagemAberta();
    m_mensagens->mostrar(texto, 27, true, kind);
}

void TF_DigitacaoPHDetalheEstorno::mostrarEtiquetaInexistente(const QString& texto)
{
    // Reuses the one message box: it sets the text, shows only SpeedButton1 and opens without
    // blocking.
    F_ImpressaoEtiquetasMensagem->Panel1->setText(texto);
    F_ImpressaoEtiquetasMensagem->SpeedButton2->hide();
    F_ImpressaoEtiquetasMensagem->SpeedButton3->hide();
    F_ImpressaoEtiquetasMensagem->SpeedButton1->show();
    F_ImpressaoEtiquetasMensagem->open();
}

} // namespace zanto::ph
