#pragma once
#include "core/MessageKind.h"
#include "framework/TFilter5.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zanto::framework { class FilaMensagens; class TF_ImpressaoEtiquetasMensagem; class TSpeedButton; }

namespace zanto::ph {

class EstacaoPesagem;
class LabelReversalController;

// "Estorno Pesagem": reverses the weighing of one half of the open chamber opening. Closes with
// the OK result after OK (whatever the answer), with Cancel otherwise; estornado() tells whether
// a half was reversed (the entry rows have then been reloaded). Tags come from the station's
// reader while the dialog is open; its boxes open with open() and the flow goes on from their
// answers.
class TF_DigitacaoPHDetalheEstorno : public framework::TFilter5 {
    Q_OBJECT
public:
    explicit TF_DigitacaoPHDetalheEstorno(EstacaoPesagem& estacao, QWidget* parent = nullptr);

    LabelReversalController* controle() const { return m_controle; }
    bool estornado() const { return m_estornado; }

    QRadioButton *rdbEntradaLeitor, *rdbEntradaManual, *rdbUltimaPesagem, *rdbEtiqueta;
    QLineEdit* edtEtiqueta;
    QPushButton* btnPesquisar;
    framework::TSpeedButton* btnConfigurar;
    QGroupBox *GroupBox1, *GroupBox2, *grbDetalhes;
    QLabel *lblProduto, *lblLote, *lblDataProducao, *lblQuantidade, *lblSerie, *lblPesoBruto, *lblTara, *lblPesoLiquido, *lblUsuario;
    framework::TF_ImpressaoEtiquetasMensagem* F_ImpressaoEtiquetasMensagem;
    // The last code from the reader.
    QString CodBarra;

    // Takes the station's reader (TipoLeitor "S") until the dialog ends.
    void abrirLeitor();
    void aplicarCodigoLido();
    void edtEtiquetaExit();
    void btnConfigurarClick() {}
    void ComDataPacketLeitorPacket(const QString& texto);

public Q_SLOTS:
    void SpeedButton2Click() override;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void traduzir() override;
    // How the operator is told (opened with open(), one at a time); tests keep the texts instead.
    virtual void mostrarMensagem(const QString& texto, module::MessageKind kind);

private:
    void mostrarEtiquetaInexistente(const QString& texto);
    void perguntar(const QString& texto);
    void responder(bool sim);
    void atualizarTela();
    void fecharLeitor();

    LabelReversalController* m_controle;
    QButtonGroup *m_entrada, *m_modo;
    QList<QLabel*> m_rotulos;
    framework::FilaMensagens* m_mensagens;
    // Answered: the dialog closes once the operator has closed its messages.
    bool m_fecharAposMensagens = false;
    bool m_estornado = false;
    bool m_atualizando = false;
};

} // namespace zanto::ph
