/*
 * Decides when a weighing may be confirmed, from flags the tag handling and scale readings set.
 * state() reads them in priority order: closed, then readings stopped or no tag, then confirmable,
 * then armed. iniciarEtiqueta, etiquetaRecusada and concluirEtiqueta bracket each tag. leitura
 * turns each decoded reading into a decision for the caller.
 */
#include "ph/WeighingStateMachine.h"

namespace zanto::ph {

WeighingStateMachine::State WeighingStateMachine::state() const
{
    if (!m_aberta) return State::Closed;
    // WaitingForTag covers both stopped readings and a tag not yet located.
    if (!Pesando || !leuEtiqueta) return State::WaitingForTag;
    if (m_confirmavel) return State::Confirmable;
    if (Nova_Pesagem) return State::Armed;
    return State::TagLocated;
}

void WeighingStateMachine::abrir()
{
    m_aberta = true;
    // The first half needs no empty scale before it.
    Nova_Pesagem = true;
    Pesando = false;
    m_confirmavel = false;
    m_bruto = m_tara = Peso_Gravar = 0;
}

void WeighingStateMachine::fechar()
{
    m_aberta = false;
    Nova_Pesagem = false;
    Pesando = false;
    m_confirmavel = false;
}

bool WeighingStateMachine::iniciarEtiqueta(bool controlesPesagem)
{
    if (controlesPesagem && !m_aberta) {
        v_erro = true;
        return false;
    }
    v_erro = false;
    Pesando = true;
    return true;
}

void WeighingStateMachine::etiquetaRecusada(bool manterPesando)
{
    v_erro = true;
    if (!manterPesando) Pesando = false;
}

bool WeighingStateMachine::concluirEtiqueta()
{
    const bool falhou = v_erro;
    if (falhou) limparPesagem();
    // Judged on the tag's own outcome: limparPesagem has just cleared the flag.
    return !falhou && Pesando;
}

WeighingStateMachine::Decision WeighingStateMachine::leitura(double bruto, bool estavel, std::optional<double> tara, bool automatica)
{
    if (!Pesando) return Decision::Ignored;
    m_bruto = bruto;
    m_tara = tara.value_or(0);
    // Example: gross 150 with tare 30 stores 120; with no readable tare the gross is stored.
    Peso_Gravar = tara ? bruto - *tara : bruto;
    const double minimo = PesoMinimoNovaPesagem;
    if (estavel && leuEtiqueta) {
        // A stable reading of at most 20 kg rearms after a confirmation, so a later stable 150 kg
        // becomes confirmable.
        if (!Nova_Pesagem && bruto <= minimo) {
            Nova_Pesagem = true;
            m_confirmavel = false;
        }
        // A zero or negative stable gross is only shown.
        if (bruto <= 0) return Decision::Display;
        if (Nova_Pesagem && bruto >= minimo) {
            m_confirmavel = true;
            return automatica && podeConfirmar() ? Decision::Confirm : Decision::Display;
        }
        m_confirmavel = false;
        return Decision::Display;
    }
    // Unstable readings, or readings before a tag is located, rearm only strictly below the
    // minimum and never make the weighing confirmable.
    if (!Nova_Pesagem && bruto < minimo) Nova_Pesagem = true;
    m_confirmavel = false;
    return Decision::Display;
}

void WeighingStateMachine::limparPesagem()
{
    v_erro = false;
    Nova_Pesagem = false;
    leuEtiqueta = false;
    m_confirmavel = false;
    m_bruto = m_tara = 0;
}

} // namespace zanto::ph
