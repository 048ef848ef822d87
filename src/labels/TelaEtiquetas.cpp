#include "labels/TelaEtiquetas.h"

#include "framework/TF_MensagemPadrao.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

namespace zanto::labels {

TelaEtiquetas::TelaEtiquetas(QWidget* janela, QObject* parent) : EtiquetaUi(parent), m_janela(janela) {}

void TelaEtiquetas::exibirMensagem(const QString& texto, int tamanhoFonte, bool disparaSomErro, Resposta fechada)
{
    auto* f = new framework::TF_MensagemPadrao(m_janela.data());
    f->setAttribute(Qt::WA_DeleteOnClose);
    QFont fonte = f->lblMsg->font();
    fonte.setPointSize(tamanhoFonte);
    f->lblMsg->setFont(fonte);
    // Trimmed of spaces and control characters at both ends, as the message box always was.
    qsizetype ini = 0, fim = texto.size();
    while (ini < fim && texto.at(ini).unicode() <= 32) ++ini;
    while (fim > ini && texto.at(fim - 1).unicode() <= 32) --fim;
    f->lblMsg->setText(texto.mid(ini, fim - ini));
    f->DisparaSomErro = disparaSomErro;
    f->btnSim->hide();
    f->btnNao->hide();
    f->btnOk->show();
    // The answer goes with the box: closed by the operator or taken down with the window.
    connect(f, &QDialog::finished, f, [r = std::move(fechada)]() mutable { r(); });
    m_aberta = f;
    f->open();
}

void TelaEtiquetas::status(QObject* barraStatus, const QString& texto, bool inicio)
{
    auto* barra = qobject_cast<QStatusBar*>(barraStatus);
    if (!barra) return;
    if (inicio) barra->clearMessage();
    barra->showMessage(texto);
}

void TelaEtiquetas::progresso(QObject* barra, int maximo)
{
    auto* p = qobject_cast<QProgressBar*>(barra);
    if (!p) return;
    if (maximo >= 0) {
        p->setMaximum(maximo);
        p->setValue(0);
    } else {
        p->setValue(p->value() + 1);
    }
}

void TelaEtiquetas::confirmaPesagem(QObject* painel, bool visivel)
{
    auto* w = qobject_cast<QWidget*>(painel);
    if (!w) return;
    w->setVisible(visivel);
    if (visivel) w->repaint();
}

} // namespace zanto::labels
