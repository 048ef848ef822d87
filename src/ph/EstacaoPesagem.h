#pragma once
#include "devices/TParametrizacaoPeriferico.h"

#include <QString>

#include <functional>

class QObject;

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

    // A dialog holding the station reads tags through the station's own reader: from here on
    // every code the reader sends goes to `leitura`, none to the weighing, until devolverLeitor
    // with the same `dono` or until `dono` is destroyed. Opens the serial reader (TipoLeitor
    // "S") when it is not open yet.
    virtual void tomarLeitor(QObject* dono, std::function<void(const QString&)> leitura) = 0;
    virtual void devolverLeitor(QObject* dono) = 0;
};

} // namespace zanto::ph
