/*
 * Builds the operator message box and three ways to show it. mensagemPadrao runs it with exec()
 * and returns only when it is closed. abrirMensagemPadrao opens it with open(), so it is modal to
 * the parent's window; it deletes itself and runs a callback on finish. FilaMensagens holds one
 * window's messages and opens the next one only from the previous one's callback. All three go
 * through preparar, which sets the font size, the trimmed text, the sound flag and the kind, and
 * leaves only OK visible. showEvent fits the height to the text and then plays the kind's sound.
 */
#include "framework/TF_MensagemPadrao.h"
#include "framework/SomErro.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

namespace zanto::framework {

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
    // CustomizeWindowHint with only the title hint gives a title bar with no close, minimize or
    // maximize buttons, so the box is closed through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    // The designed size at least; a long text or a larger font makes it grow instead of clipping.
    setMinimumSize(710, 295);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    pnlMsg = new QFrame(this);
    pnlMsg->setObjectName(QStringLiteral("pnlMsg"));
    pnlMsg->setFrameShape(QFrame::Panel);
    pnlMsg->setFrameShadow(QFrame::Sunken);
    pnlMsg->setLineWidth(3);
    col->addWidget(pnlMsg);
    auto* dentro = new QVBoxLayout(pnlMsg);
    dentro->setContentsMargins(12, 12, 12, 8);
    lblMsg = new QLabel(pnlMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    // Plain text, so a message that contains markup is shown exactly as written.
    lblMsg->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    f.setPixelSize(19);
    lblMsg->setFont(f);
    imgSucesso = new QLabel(pnlMsg);
    imgSucesso->setObjectName(QStringLiteral("imgSucesso"));
    imgSucesso->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(64, 64));
    auto* mensagem = new QHBoxLayout;
    mensagem->addWidget(imgSucesso, 0, Qt::AlignVCenter);
    mensagem->addWidget(lblMsg, 1);
    dentro->addLayout(mensagem, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnOk = new QPushButton(pnlMsg);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // OK takes Enter; Sim and Não never become the default button when they get focus.
    btnOk->setDefault(true);
    btnSim = new QPushButton(pnlMsg);
    btnSim->setObjectName(QStringLiteral("btnSim"));
    btnSim->setAutoDefault(false);
    btnNao = new QPushButton(pnlMsg);
    btnNao->setObjectName(QStringLiteral("btnNao"));
    btnNao->setAutoDefault(false);
    botoes->addWidget(btnSim);
    botoes->addWidget(btnOk);
    botoes->addWidget(btnNao);
    botoes->addStretch(1);
    dentro->addLayout(botoes);
    // OK and Sim both accept and Não rejects, so for a yes/no use the exec() result tells the two
    // answers apart.
    connect(btnOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnSim, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnNao, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // Styles the panel for the Error kind that m_kind starts with.
    setKind(module::MessageKind::Error);
    traduzir();
}

// Stores the kind for showEvent's sound and restyles the panel. Only Success changes the look;
// every other kind gets the refusal style.
void TF_MensagemPadrao::setKind(module::MessageKind kind)
{
    m_kind = kind;
    const bool sucesso = kind == module::MessageKind::Success;
    // A refusal keeps the red letters on the plain panel; a success is white on green.
    pnlMsg->setStyleSheet(sucesso ? QStringLiteral("QFrame#pnlMsg { background-color: #1b7a2f; }") : QString());
    lblMsg->setStyleSheet(sucesso ? QStringLiteral("color: white;") : QStringLiteral("color: red;"));
    imgSucesso->setVisible(sucesso);
}

void TF_MensagemPadrao::traduzir()
{
    setWindowTitle(tr("Mensagem"));
    btnOk->setText(tr("Ok"));
    btnSim->setText(tr("&Sim"));
    btnNao->setText(tr("&Não"));
}

void TF_MensagemPadrao::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange) traduzir();
    QDialog::changeEvent(e);
}

void TF_MensagemPadrao::showEvent(QShowEvent* e)
{
    // Fits the height to the text at the current width before the base class shows the window.
    ajustarAltura(this);
    QDialog::showEvent(e);
    // No sound unless DisparaSomErro is set. Success plays the OK sound, and any other kind plays
    // the error sound.
    if (!DisparaSomErro) return;
    if (m_kind == module::MessageKind::Success) SomErro::tocarOk();
    else SomErro::tocarErro();
}

// Activates the layout so its measures are current. When the word-wrapped label makes the height
// depend on the width, it asks for the height at the window's width. It only ever grows the
// window: if the layout needs 380 against a height of 295, the window becomes 380 tall; if it
// needs 250, the height stays.
void ajustarAltura(QWidget* janela)
{
    QLayout* l = janela->layout();
    if (!l) return;
    l->activate();
    const int altura = l->hasHeightForWidth() ? l->totalHeightForWidth(janela->width()) : l->totalSizeHint().height();
    if (altura > janela->height()) janela->resize(janela->width(), altura);
}

namespace {

void preparar(TF_MensagemPadrao& f, const QString& texto, int tamanhoFonte, bool somErro, module::MessageKind kind)
{
    // A point size replaces the 19-pixel size set in the constructor.
    QFont fonte = f.lblMsg->font();
    fonte.setPointSize(tamanhoFonte);
    f.lblMsg->setFont(fonte);
    // Trimmed of spaces and control characters at both ends.
    qsizetype ini = 0, fim = texto.size();
    while (ini < fim && texto.at(ini).unicode() <= 32) ++ini;
    while (fim > ini && texto.at(fim - 1).unicode() <= 32) --fim;
    f.lblMsg->setText(texto.mid(ini, fim - ini));
    // Sets the sound flag, which showEvent reads.
    f.DisparaSomErro = somErro;
    f.setKind(kind);
    // These helpers never ask a question, so Sim and Não are hidden even on a reused box.
    f.btnSim->hide();
    f.btnNao->hide();
    f.btnOk->show();
}

} // namespace

void mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro, module::MessageKind kind)
{
    // The unique_ptr deletes the box after exec() returns. activeWindow() may be null, and then
    // the box has no parent.
    auto f = std::make_unique<TF_MensagemPadrao>(QApplication::activeWindow());
    preparar(*f, texto, tamanhoFonte, somErro, kind);
    f->exec();
}

TF_MensagemPadrao* abrirMensagemPadrao(QWidget* parent, const QString& texto, int tamanhoFonte, bool somErro, std::function<void()> fechada,
                                       module::MessageKind kind)
{
    auto* f = new TF_MensagemPadrao(parent);
    // The box deletes itself once closed, so the returned pointer must not be used after that;
    // FilaMensagens keeps it in a QPointer.
    f->setAttribute(Qt::WA_DeleteOnClose);
    preparar(*f, texto, tamanhoFonte, somErro, kind);
    // The callback is tied to the box as context and runs on finished, whichever button closed it.
    if (fechada) QObject::connect(f, &QDialog::finished, f, [fechada] { fechada(); });
    f->open();
    return f;
}

FilaMensagens::FilaMensagens(QWidget* janela) : QObject(janela), m_janela(janela) {}

// Appends the message, and opens it at once only when no box of this queue is showing.
void FilaMensagens::mostrar(const QString& texto, int tamanhoFonte, bool somErro, module::MessageKind kind)
{
    m_fila.append({texto, tamanhoFonte, somErro, kind});
    if (!m_aberta) proxima();
}

void FilaMensagens::proxima()
{
    // Reached only after a close empties the queue, because mostrar has always just appended an
    // item before it calls this. For example, with A and B sent in a burst, A opens, B waits,
    // closing A opens B, and closing B emits vazia.
    if (m_fila.isEmpty()) {
        Q_EMIT vazia();
        return;
    }
    // Messages come out in the order mostrar received them.
    const Mensagem m = m_fila.takeFirst();
    m_aberta = abrirMensagemPadrao(
        m_janela, m.texto, m.tamanhoFonte, m.somErro,
        [this, viva = QPointer<FilaMensagens>(this)] {
            if (!viva) return;
            // Cleared first, so pendente() is false once the last box closes and vazia is emitted.
            m_aberta.clear();
            proxima();
        },
        m.kind);
}

} // namespace zanto::framework
