#pragma once
#include <optional>

namespace zanto::ph {

// When a weighing may be confirmed: a tag located, the scale armed (opened, or gone down to the
// minimum since the last half) and a stable gross of at least the minimum. One confirmation per
// tag read; a new half needs the scale below the minimum and a new tag. No widgets, no database:
// fed by the form's keys, the tag outcome and decoded scale readings.
class WeighingStateMachine {
public:
    enum class State { Closed, WaitingForTag, TagLocated, Armed, Confirmable };
    // What a reading asks of the caller.
    enum class Decision { Ignored, Display, Confirm };

    static constexpr double PesoMinimoNovaPesagem = 20.0;

    State state() const;

    // F1 (btnAbrirPesagemClick) while closed / open.
    void abrir();
    void fechar();
    bool aberta() const { return m_aberta; }

    // A tag code is being handled: false when it must be refused because the weighing is closed
    // (only when the weighing controls are in use); v_erro is then set and nothing else changes.
    bool iniciarEtiqueta(bool controlesPesagem);
    void etiquetaLocalizada() { leuEtiqueta = true; }
    // A refused tag; a tag that fails before its band is read keeps the readings flowing.
    void etiquetaRecusada(bool manterPesando = false);
    // End of the tag: clears the weighing after a failure. True when the station now waits for
    // the weight ("Aguardando Pesagem Carcaça...").
    bool concluirEtiqueta();

    // One decoded reading; tara is the tare edit's value (none when it cannot be read).
    Decision leitura(double bruto, bool estavel, std::optional<double> tara, bool automatica);

    // The scale's link went down (cable, network, silence, another scale or line chosen): the
    // last reading is stale, and only a real reading under the minimum arms the next weighing.
    void linkPerdido() { m_confirmavel = false; }

    // After every confirmation attempt, errors and the dialogs.
    void limparPesagem();
    // Stops the readings (errors, the dialogs, F1).
    void pararLeituras() { Pesando = false; }

    // btnConfirma enabled and LedConfirma on.
    bool confirmavel() const { return m_confirmavel; }
    // A confirmation may run now (F5, automatic, slaughter-weight): the last identification or
    // confirmation did not fail and no dialog of the form holds the station.
    bool podeConfirmar() const { return !v_erro && !estorno && !m_confirmando; }
    // Brackets a confirmation, so a reading handled meanwhile cannot start another.
    void inicioConfirmacao() { m_confirmando = true; m_confirmavel = false; }
    void fimConfirmacao() { m_confirmando = false; }

    double bruto() const { return m_bruto; }
    double tara() const { return m_tara; }

    // The station's own names for its flags.
    bool Pesando = false;
    bool Nova_Pesagem = false;
    bool leuEtiqueta = false;
    bool v_erro = false;
    bool estorno = false;
    double Peso_Gravar = 0;

private:
    bool m_aberta = false;
    bool m_confirmavel = false;
    bool m_confirmando = false;
    double m_bruto = 0;
    double m_tara = 0;
};

} // namespace zanto::ph
