/*
 * Implements SecondCopyScreen with dialogs opened through open(), so each answer comes back later
 * through the dialog's finished signal instead of a nested loop. The choice and warning dialogs
 * delete themselves on close. The login dialog is kept until liberarLogin or the next pedirLogin.
 * QPointers track all three dialogs so the destructor deletes only those still alive.
 */
#include "ph/SecondCopyDialogs.h"

#include "ph/CarcassEntryController.h"

#include "db/Query.h"
#include "framework/TF_VerificaSenha.h"
#include "labels/TF_MensagemEtiqueta.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace zanto::ph {

SecondCopyDialogs::~SecondCopyDialogs()
{
    // Deleting a QPointer's data does nothing for a dialog already gone, since the pointer then
    // reads null.
    delete login.data();
    delete escolha.data();
    delete caixaAviso.data();
}

void SecondCopyDialogs::pedirLogin(std::function<void(bool, const QString&)> resposta)
{
    // At most one login dialog exists, because any previous one is released first.
    liberarLogin();
    auto* d = new framework::TF_VerificaSenha(m_janela.data());
    d->setWindowTitle(QObject::tr("Login"));
    login = d;
    // The dialog is the connection's context, so the callback dies with it. The answer reads
    // Conectou and the user field when the dialog closes.
    QObject::connect(d, &QDialog::finished, d, [d, resposta](int) { resposta(d->Conectou, d->Usuario->text()); });
    d->open();
}

void SecondCopyDialogs::liberarLogin()
{
    // Its verifying connection goes with it.
    if (login) login->deleteLater();
    login.clear();
}

void SecondCopyDialogs::escolherImpressao(std::function<void(std::optional<labels::EscolhaEtiqueta>)> resposta,
                                          std::function<labels::LabelPreview(const labels::EscolhaEtiqueta&)> previa)
{
    auto* d = new labels::TF_MensagemEtiqueta(m_janela.data());
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->Panel1->setText(QObject::tr("Selecione a porta da Impressora") + QString(17, QLatin1Char(' ')));
    d->setMostrarPortas(true);
    d->p_DigitacaoPH = true;
    d->setPreview(std::move(previa));
    escolha = d;
    // Any result other than Accepted, including closing the window, answers with no choice.
    QObject::connect(d, &QDialog::finished, d, [d, resposta](int r) {
        if (r == QDialog::Accepted) resposta(d->escolha());
        else resposta(std::nullopt);
    });
    d->open();
}

void SecondCopyDialogs::aviso(const QString& texto, std::function<void()> fechado)
{
    auto* b = new QMessageBox(QMessageBox::Warning, QObject::tr("Aviso"), texto, QMessageBox::Ok, m_janela.data());
    b->setObjectName(QStringLiteral("avisoLayout"));
    b->setAttribute(Qt::WA_DeleteOnClose);
    caixaAviso = b;
    QObject::connect(b, &QDialog::finished, b, [fechado](int) { fechado(); });
    b->open();
}

QStringList SecondCopyDialogs::lotesMarcados()
{
    // The ticks are read from the item query's SELECIONADO column.
    return SecondCopyController::lotesMarcados(*m_itens->Q_Historico_Abertura_Camara_Item);
}

} // namespace zanto::ph
