#pragma once
#include "db/Query.h"
#include "devices/DeviceLink.h"
#include "devices/ScaleReadingPacer.h"
#include "devices/TBalanca.h"
#include "devices/TParametrizacaoPeriferico.h"
#include "ph/EstacaoPesagem.h"
#include "ph/TagCode.h"
#include "ph/WeighingStateMachine.h"

#include <QObject>
#include <QQueue>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <optional>

namespace zanto::ph {

class CarcassEntryController;

// The weighing side of the carcass entry form: production line and active tendal order, tare,
// tag identification, the weighing state machine fed by decoded scale readings, pH from the
// meter, the confirmation and the slaughter-weight mode. Owns no widget: the form shows what
// the signals say and passes the operator's keys in.
class WeighingController : public QObject, public EstacaoPesagem {
    Q_OBJECT
public:
    // Lamps: the devices and the database link.
    enum Lampada { LampadaLeitor = 0, LampadaPH = 1, LampadaBalanca = 2, LampadaBanco = 3 };

    explicit WeighingController(CarcassEntryController* itens, QObject* parent = nullptr);
    ~WeighingController() override;

    db::Query* Q_ParametroGado;
    db::Query* Q_Linha;
    db::Query* Q_LinhaPadrao;
    db::Query* qryTaraGrupoEspecie;
    db::Query* Q_Parametro_Balanca;
    // The station's devices.
    devices::DeviceLink* ComPortLeitor;
    devices::DeviceLink* ComPortLeitorPH;
    devices::DeviceLink* ComPortBalanca;
    // TempoEspera between scale readings, without nesting them.
    devices::ScaleReadingPacer* pausaBalanca;
    // Key of the chosen scale item, as the scale memory keeps it.
    QString balanca;
    bool v_JaPesou = false;
    devices::TBalanca objBalanca;
    WeighingStateMachine maquina;

    QString v_gerar_estoque_abate;
    double v_utiliza_peso_abate_quarteio = 0;
    double vFuncionamentoColetorPH = 0;
    double id_tabela_pcp = 0;
    devices::TParametrizacaoPeriferico parametro;
    QString terminal;
    // "Pesagem Automática".
    bool pesagemAutomatica = false;

    // Reads the company parameters and configuration, the station's devices record, and sets
    // up lines and tare when weighing is used. codigoEmpresa: the list line's company;
    // empresaLinha: the company the list was loaded for. Without abrirBalanca the scale is left
    // to a later configurarBalanca, so that the readers can open first.
    void configurar(const QVariant& codigoEmpresa, const QVariant& empresaLinha, const QString& nomeTerminal,
                    bool abrirBalanca = true);
    // The weighing controls (F1, F2, group, weight column...) are in use.
    bool controlesPesagem() const { return v_gerar_estoque_abate == QLatin1String("A"); }

    // Opens the serial tag reader when the station has one (TipoLeitor "S"); false for a
    // keyboard reader, which types into the bar-code edit.
    bool ativarLeitor();
    void fecharLeitor();
    // Opens the serial pH meter (TipoLeitorPH "S"); false when the pH is typed.
    bool ativarLeitorPH();
    // Chooses the scale item (scale memory), reloads the station record for it and opens the
    // scale; false, with the message, when the station has no scale parameters.
    bool configurarBalanca();
    // Closes every device (the screen closes).
    void fecharDispositivos();

    // The operator picks a production line; false when it has no active tendal order.
    bool selecionarLinha(const QVariant& idLinhaProducao);
    QVariant linhaAtual() const;
    // The default tare of the company (tara_pesagem_carcaca).
    double taraPadrao() const;
    // edtTara; none when the edit cannot give a number.
    void setTara(std::optional<double> tara);
    std::optional<double> valorTara() const { return m_tara; }

    // F1.
    void btnAbrirPesagemClick();
    // The reading message while the station waits for the next tag.
    static QString aguardandoCarcaca();
    // A tag code from the reader or the bar-code edit: locate, clear the reader, and weigh from
    // the slaughter line when the company does so. Never throws: a refused or failed tag shows
    // its message and the next one is handled as usual.
    void processarCodigo(const QString& codigo);
    TagCode localizarCarcaca(const QString& codigo);
    // A scale frame, after the reading pause. A damaged frame is counted (quadrosBalanca) and
    // never reaches the weighing.
    void processarLeituraBalanca(const QString& frame);
    // A decoded reading (gross kg, stable).
    void leituraBalanca(double bruto, bool estavel);
    // The scale's link went down or came up: no confirmation from stale readings.
    void linkBalanca(bool ativo);
    // A pH meter packet. Never throws, like a tag.
    void gravarLeituraPH(const QString& texto);
    // F5, the automatic confirmation and the slaughter-weight mode.
    void btnConfirmaClick();
    void pesarPorPesoAbate(double idRegistroAbate, int banda);
    void limparPesagem();
    // The reversal, write-off and second-copy dialogs hold the station while open: the reader
    // stays linked, but none of its codes reaches the weighing (a dialog that took the reader
    // gets them, the others lose them).
    void suspender();
    void retomar();
    // The screen shows a `mensagem` without a loop of its own: until it says the operator closed
    // it, the next tags and pH readings wait in turn and the scale's readings are dropped, as
    // while a reading is handled.
    void mensagemAberta();
    void mensagemFechada();

    // EstacaoPesagem
    bool buscarOPTendalAtiva() override;
    double idTabelaPcp() const override { return id_tabela_pcp; }
    double tara() const override { return m_tara.value_or(0); }
    QString nomeTerminal() const override { return terminal; }
    const devices::TParametrizacaoPeriferico& parametroPeriferico() const override { return parametro; }
    CarcassEntryController* itens() const override { return m_itens; }
    double idHistoricoAberturaCamara() const override;
    void tomarLeitor(QObject* dono, std::function<void(const QString&)> leitura) override;
    void devolverLeitor(QObject* dono) override;

Q_SIGNALS:
    // mensagemPadrao, font 27, with the error sound.
    void mensagem(const QString& texto);
    // The standard warning box.
    void aviso(const QString& texto);
    // "Erro na Rotina de Pesagem Genérica. Erro:" + text, with the error icon.
    void erroRotina(const QString& texto);
    // State, display values or the confirm lamp changed.
    void pesagemAlterada();
    // lblMensagem.
    void mensagemLeitura(const QString& texto);
    // 1: confirmation (Ok.wav), 2: identification (chimes.wav).
    void som(int qual);
    void taraAlterada(double tara);
    // txtOrdemProducao; empty when none.
    void ordemProducao(const QString& texto);
    // The F1 button's availability (active order, scale configured).
    void abrirPesagemHabilitado(bool habilitado);
    // A half located: the grid focuses it; with the collector mode its pH cell is edited.
    void carcacaLocalizada(int linha, bool editarPH);
    // A pH meter packet was handled and the meter made ready for the next one.
    void leituraPHTratada();
    // The reader is ready for the next code.
    void leitorLimpo();
    // A lamp (Lampada): a device's link, or the database's.
    void lampada(int dispositivo, bool acesa);
    // A weighing was stored (key of the half).
    void pesagemGravada(double idHistAberturaCamaraItem);
    // The scale's damaged frames since the screen opened, and whether the last frame was one.
    void quadrosBalanca(int danificados, bool ultimoDanificado);

private:
    enum class Entrada { Etiqueta, PH };
    void pacoteLeitor(const QString& texto);
    // One reading at a time: a reading that arrives while another one's message is open waits
    // for it instead of being handled halfway inside it.
    void receber(Entrada tipo, const QString& texto);
    void tratar(Entrada tipo, const QString& texto);
    void tratarCodigo(const QString& codigo);
    void tratarLeituraPH(const QString& texto);
    void mostrarErroConfirmacao(const QString& texto);
    // After a failure: when the database server is gone, the station shows it and reconnects
    // by itself.
    void verificarConexao();
    void tentarReconectar();
    void confirmar();
    void carimbarAbertura();
    void recarregarAposFalha();
    void desfazerCarimbo();
    QVariant m_empresa;
    CarcassEntryController* m_itens;
    std::optional<double> m_tara;
    double m_itemLocalizado = 0;
    bool m_lendo = false;
    int m_mensagensAbertas = 0;
    int m_quadrosDanificados = 0;
    bool m_ultimoQuadroDanificado = false;
    QTimer m_religar;
    QQueue<QPair<Entrada, QString>> m_fila;
    // The dialog that reads the station's reader, and where its codes go.
    QObject* m_donoLeitor = nullptr;
    std::function<void(const QString&)> m_leitura;
    QMetaObject::Connection m_fimDonoLeitor;
    // The reader parameters the link was opened with.
    std::optional<devices::TParametrizacaoPeriferico> m_leitorAberto;
};

} // namespace zanto::ph
