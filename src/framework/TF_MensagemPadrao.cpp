#include "framework/TF_MensagemPadrao.h"
#include "framework/SomErro.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace zanto::framework {

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_MensagemPadrao"));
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
    lblMsg->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    f.setPixelSize(19);
    lblMsg->setFont(f);
    lblMsg->setStyleSheet(QStringLiteral("color: red;"));
    dentro->addWidget(lblMsg, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnOk = new QPushButton(pnlMsg);
    btnOk->setObjectName(QStringLiteral("btnOk"));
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
    connect(btnOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnSim, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnNao, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    traduzir();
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
    ajustarAltura(this);
    QDialog::showEvent(e);
    if (DisparaSomErro) SomErro::tocarErro();
}

void ajustarAltura(QWidget* janela)
{
    QLayout* l = janela->layout();
    if (!l) return;
    l->activate();
    const int altura = l->hasHeightForWidth() ? l->totalHeightForWidth(janela->width()) : l->totalSizeHint().height();
    if (altura > janela->height()) janela->resize(janela->width(), altura);
}

namespace {

void preparar(TF_MensagemPadrao& f, const QString& texto, int tamanhoFonte, bool somErro)
{
    QFont fonte = f.lblMsg->font();
    fonte.setPointSize(tamanhoFonte);
    f.lblMsg->setFont(fonte);
    // Trimmed of spaces and control characters at both ends.
    qsizetype ini = 0, fim = texto.size();
    while (ini < fim && texto.at(ini).unicode() <= 32) ++ini;
    while (fim > ini && texto.at(fim - 1).unicode() <= 32) --fim;
    f.lblMsg->setText(texto.mid(ini, fim - ini));
    f.DisparaSomErro = somErro;
    f.btnSim->hide();
    f.btnNao->hide();
    f.btnOk->show();
}

} // namespace

void mensagemPadrao(const QString& texto, int tamanhoFonte, bool somErro)
{
    auto f = std::make_unique<TF_MensagemPadrao>(QApplication::activeWindow());
    preparar(*f, texto, tamanhoFonte, somErro);
    f->exec();
}

TF_MensagemPadrao* abrirMensagemPadrao(QWidget* parent, const QString& texto, int tamanhoFonte, bool somErro, std::function<void()> fechada)
{
    auto* f = new TF_MensagemPadrao(parent);
    f->setAttribute(Qt::WA_DeleteOnClose);
    preparar(*f, texto, tamanhoFonte, somErro);
    if (fechada) QObject::connect(f, &QDialog::finished, f, [fechada] { fechada(); });
    f->open();
    return f;
}

FilaMensagens::FilaMensagens(QWidget* janela) : QObject(janela), m_janela(janela) {}

void FilaMensagens::mostrar(const QString& texto, int tamanhoFonte, bool somErro)
{
    m_fila.append({texto, tamanhoFonte, somErro});
    if (!m_aberta) proxima();
}

void FilaMensagens::proxima()
{
    if (m_fila.isEmpty()) {
        Q_EMIT vazia();
        return;
    }
    const Mensagem m = m_fila.takeFirst();
    m_aberta = abrirMensagemPadrao(m_janela, m.texto, m.tamanhoFonte, m.somErro, [this, viva = QPointer<FilaMensagens>(this)] {
        if (!viva) return;
        m_aberta.clear();
        proxima();
    });
}

} // namespace zanto::framework
