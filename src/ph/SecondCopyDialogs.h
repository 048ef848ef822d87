#pragma once
#include "ph/SecondCopyController.h"

#include <QPointer>

class QWidget;

namespace zanto::framework { class TF_VerificaSenha; }
namespace zanto::labels { class TF_MensagemEtiqueta; }

namespace zanto::ph {

// The second copy's dialogs on a window: each is opened window-modal and answers when it closes.
class SecondCopyDialogs : public SecondCopyScreen {
public:
    SecondCopyDialogs(QWidget* janela, CarcassEntryController* itens) : m_janela(janela), m_itens(itens) {}
    ~SecondCopyDialogs() override;

    void pedirLogin(std::function<void(bool, const QString&)> resposta) override;
    void liberarLogin() override;
    void escolherImpressao(std::function<void(std::optional<labels::EscolhaEtiqueta>)> resposta,
                           std::function<labels::LabelPreview(const labels::EscolhaEtiqueta&)> previa) override;
    void aviso(const QString& texto, std::function<void()> fechado) override;
    QStringList lotesMarcados() override;

    // The dialogs on screen (tests find them here).
    QPointer<framework::TF_VerificaSenha> login;
    QPointer<labels::TF_MensagemEtiqueta> escolha;
    QPointer<QWidget> caixaAviso;

private:
    QPointer<QWidget> m_janela;
    CarcassEntryController* m_itens;
};

} // namespace zanto::ph
