/*
 * Builds the manual carcass write-off dialog and the chain that leads to it: the password check,
 * the permission lookup, an optional refusal box, then the dialog itself. Each window is opened
 * with open(), so the caller's event loop keeps running. Inside the dialog, Ok asks a Yes/No
 * question, and the answer goes to ManualWriteOffController::confirmar. Its result either sends
 * focus back to the rejected field or closes the dialog. Controller messages pass through a
 * FilaMensagens queue, and a close requested while messages are pending waits until the queue
 * signals vazia.
 */
#include "ph/TF_DigitacaoPHDetalheBaixaManual.h"
#include "framework/TF_MensagemPadrao.h"
#include "framework/TF_VerificaSenha.h"
#include "framework/TNumEdit.h"
#include "framework/TSpeedButton.h"
#include "framework/TToolBarPanel.h"
#include "framework/TratadorErros.h"
#include "ph/ManualWriteOffController.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace zanto::ph {

using framework::TratadorErros;

TF_DigitacaoPHDetalheBaixaManual::TF_DigitacaoPHDetalheBaixaManual(EstacaoPesagem& estacao, QWidget* parent)
    : framework::TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_DigitacaoPHDetalheBaixaManual"));
    m_controle = new ManualWriteOffController(estacao, this);
    m_mensagens = new framework::FilaMensagens(this);
    // The queue emptying is the deferred close point: responder sets m_fecharAposMensagens instead
    // of closing while messages are pending, so the dialog accepts only after the operator
    // dismisses the last one.
    connect(m_mensagens, &framework::FilaMensagens::vazia, this, [this] {
        if (m_fecharAposMensagens) done(QDialog::Accepted);
    });
    btnConfirmar = Panel_ToolBar()->addButton(QStringLiteral("btnConfirmar"), {}, {}, QStyle::SP_DialogApplyButton);
    // "&Ok" first, "&Cancelar" after it.
    if (auto* l = qobject_cast<QBoxLayout*>(Panel_ToolBar()->toolBar()->layout())) {
        // Moves the Ok button to index 0 of the toolbar layout, ahead of the buttons already
        // there; if the layout is not a QBoxLayout the order is left as built.
        l->removeWidget(btnConfirmar);
        l->insertWidget(0, btnConfirmar);
    }
    connect(btnConfirmar, &QToolButton::clicked, this, [this] { btnConfirmarClick(); });

    auto* g = new QGridLayout(clientArea());
    lblPercQuebra = new QLabel(clientArea());
    lblPercQuebra->setObjectName(QStringLiteral("lblPercQuebra"));
    edtPercQuebra = new framework::TNumEdit(QStringLiteral("edtPercQuebra"), clientArea());
    edtPercQuebra->setDecimals(2);
    edtPercQuebra->setShowSeparator(true);
    edtPercQuebra->setAlignment(Qt::AlignRight);
    lblJustificativa = new QLabel(clientArea());
    lblJustificativa->setObjectName(QStringLiteral("lblJustificativa"));
    edtJustificativa = new QPlainTextEdit(clientArea());
    edtJustificativa->setObjectName(QStringLiteral("edtJustificativa"));
    edtJustificativa->setTabChangesFocus(true);
    progressBar = new QProgressBar(clientArea());
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setVisible(false);
    g->addWidget(lblPercQuebra, 0, 0);
    g->addWidget(edtPercQuebra, 0, 1);
    g->addWidget(lblJustificativa, 1, 0, Qt::AlignTop);
    g->addWidget(edtJustificativa, 1, 1);
    g->addWidget(progressBar, 2, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(1, 1);

    connect(m_controle, &ManualWriteOffController::mensagem, this, [this](const QString& t, int tamanho) { mostrarMensagem(t, tamanho); });
    // The bar stays hidden until the first progress signal, and each signal resets the maximum
    // too, so feitos 3 with total 10 shows 30%.
    connect(m_controle, &ManualWriteOffController::progresso, this, [this](int feitos, int total) {
        progressBar->setVisible(true);
        progressBar->setMaximum(total);
        progressBar->setValue(feitos);
    });
    resize(520, 300);
    // btnConfirmar and the labels must already exist here, because traduzir writes their texts.
    TF_DigitacaoPHDetalheBaixaManual::traduzir();
}

void TF_DigitacaoPHDetalheBaixaManual::traduzir()
{
    TF_Single_Form5::traduzir();
    setWindowTitle(tr("Baixa de Carcaça Manual"));
    btnConfirmar->setText(tr("&Ok"));
    btnConfirmar->setToolTip(tr("Confirmar"));
    B_Sair->setText(tr("&Cancelar"));
    lblPercQuebra->setText(tr("% Quebra"));
    lblJustificativa->setText(tr("Justificativa"));
}

void TF_DigitacaoPHDetalheBaixaManual::btnConfirmarClick()
{
    // What is being typed counts.
    if (QWidget* w = focusWidget()) w->clearFocus();
    // A second click while the question box is still open is ignored; the QPointer is cleared in
    // the finished handler and also nulls itself if the box is deleted.
    if (m_pergunta) return;
    m_pergunta = new QMessageBox(QMessageBox::Question, windowTitle(), ManualWriteOffController::perguntaConfirmacao(),
                                 QMessageBox::Yes | QMessageBox::No, this);
    m_pergunta->setDefaultButton(QMessageBox::No);
    m_pergunta->setAttribute(Qt::WA_DeleteOnClose);
    // The box is captured as a plain pointer because m_pergunta is cleared before responder runs,
    // which lets a new question be asked later; the box itself is deleted on close.
    connect(m_pergunta, &QDialog::finished, this, [this, caixa = m_pergunta.data()] {
        m_pergunta.clear();
        responder(caixa->standardButton(caixa->clickedButton()) == QMessageBox::Yes);
    });
    m_pergunta->open();
}

void TF_DigitacaoPHDetalheBaixaManual::responder(bool sim)
{
    auto resultado = ManualWriteOffController::Resultado::Cancelado;
    // escapou stays true unless confirmar returns normally, so an error caught by
    // TratadorErros::executar leaves resultado at Cancelado and escapou true.
    bool escapou = true;
    TratadorErros::executar(this, [&] {
        resultado = m_controle->confirmar(sim, edtPercQuebra->Value(), edtJustificativa->toPlainText());
        escapou = false;
    });
    using R = ManualWriteOffController::Resultado;
    // A rejected justification or percentage sends focus back to that field and keeps the dialog
    // open; any other result besides Concluido or an escaped error also leaves it open.
    if (!escapou && resultado == R::JustificativaVazia) edtJustificativa->setFocus();
    else if (!escapou && resultado == R::PercentualInvalido) edtPercQuebra->setFocus();
    else if (escapou || resultado == R::Concluido) {
        // Closes also when an error escaped the loop.
        m_executada = !escapou;
        // m_executada is true only when confirmar returned Concluido; after an escaped error it
        // stays false even though the dialog still closes.
        if (m_mensagens->pendente()) m_fecharAposMensagens = true;
        else done(QDialog::Accepted);
    }
}

void TF_DigitacaoPHDetalheBaixaManual::B_SairClick()
{
    TF_Single_Form5::B_SairClick();
    // The base close runs first, then the controller's cancelar, with any error reported through
    // TratadorErros.
    TratadorErros::executar(this, [this] { m_controle->cancelar(); });
}

void TF_DigitacaoPHDetalheBaixaManual::mostrarMensagem(const QString& texto, int tamanhoFonte)
{
    m_mensagens->mostrar(texto, tamanhoFonte, true);
}

void TF_DigitacaoPHDetalheBaixaManual::btnBaixarCarcacaClick(EstacaoPesagem& estacao, QWidget* parent,
                                                             std::function<void(bool mostrado)> fim)
{
    // Each window is shown with open(): the station's event loop keeps running underneath.
    auto* senha = new framework::TF_VerificaSenha(parent);
    senha->setAttribute(Qt::WA_DeleteOnClose);
    // estacao is captured by reference, so the station must outlive the password dialog; the
    // handler uses senha as its context and runs when that dialog finishes.
    QObject::connect(senha, &QDialog::finished, senha, [&estacao, parent, senha, fim] {
        if (!senha->Conectou) {
            fim(false);
            return;
        }
        // consultou separates a lookup that failed (the error is already reported, so fim(false)
        // runs at once) from one that returned no permission (a refusal box first, then
        // fim(false)).
        bool permite = false, consultou = false;
        TratadorErros::executar(parent, [&] {
            // The typed user name is upper-cased before the permission lookup.
            permite = ManualWriteOffController::usuarioPermiteBaixaManual(senha->Usuario->text().toUpper());
            consultou = true;
        });
        if (!permite) {
            if (!consultou) {
                fim(false);
                return;
            }
            auto* recusa = new QMessageBox(QMessageBox::Critical, tr("Baixa de Carcaça Manual"), tr("Usuário sem permissão para esta operação!"),
                                           QMessageBox::Ok, parent);
            recusa->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(recusa, &QDialog::finished, recusa, [fim] { fim(false); });
            recusa->open();
            return;
        }
        auto* dialogo = new TF_DigitacaoPHDetalheBaixaManual(estacao, parent);
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        // fim(true) runs on any close of the dialog, whether or not the write-off ran, so it only
        // tells that the dialog was shown.
        QObject::connect(dialogo, &QDialog::finished, dialogo, [fim] { fim(true); });
        dialogo->open();
    });
    senha->open();
}

} // namespace zanto::ph
