#pragma once
#include "framework/TF_Single_Form5.h"

#include <functional>

class QLabel;

namespace zanto::db { class Query; }
namespace zanto::framework { class TDBGrid; class TSpeedButton; }

namespace zanto::ph {

// "Inconsistências Contábeis": what the online accounting could not post, listed for the user.
class TF_ProcessarContabilizacaoInconsistencia : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    db::Query* Q_Inconsistencia;
    framework::TDBGrid* cxGrid1;
    QLabel* lblTotal;
    framework::TSpeedButton* B_Imprime;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void reabrir();
    // The printed report, to the printer chosen in the system's print dialog.
    void B_ImprimeClick();

protected:
    void traduzir() override;

private:
    void atualizarTotal();
};

} // namespace zanto::ph
