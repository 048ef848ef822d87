#pragma once
#include "devices/TParametrizacaoPeriferico.h"

#include <QString>

namespace zanto::ph {

class CarcassEntryController;

// What the reversal, write-off and scale dialogs need of the open weighing station (the carcass
// entry form's weighing side). Implemented by the weighing controller.
class EstacaoPesagem {
public:
    virtual ~EstacaoPesagem() = default;

    // The active tendal order of the chosen line; shows its own message and returns false when
    // there is none.
    virtual bool buscarOPTendalAtiva() = 0;
    // The order found by the last buscarOPTendalAtiva; 0 when none.
    virtual double idTabelaPcp() const = 0;
    // The tare in kg the operator sees (edtTara).
    virtual double tara() const = 0;
    virtual QString nomeTerminal() const = 0;
    virtual const devices::TParametrizacaoPeriferico& parametroPeriferico() const = 0;
    // The rows of the opening being worked.
    virtual CarcassEntryController* itens() const = 0;
    virtual double idHistoricoAberturaCamara() const = 0;
};

} // namespace zanto::ph
