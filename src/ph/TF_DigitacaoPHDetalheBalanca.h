#pragma once
#include "framework/TF_Single_Form5.h"

#include <functional>

class QComboBox;
class QGroupBox;

namespace zanto::db { class Query; }

namespace zanto::ph {

class ScaleSelectionController;

// "Configuração Balança": the operator picks the station's scale among the entry form's scale
// items. balanca() is the key chosen (or the one in use); every closing hands it to `gravar`
// (the scale memory file) whether or not it changed.
class TF_DigitacaoPHDetalheBalanca : public framework::TF_Single_Form5 {
    Q_OBJECT
public:
    using Gravador = std::function<void(const QString& balanca)>;

    TF_DigitacaoPHDetalheBalanca(db::Query* Q_Parametro_Balanca, const QString& balanca, Gravador gravar = {}, QWidget* parent = nullptr);

    ScaleSelectionController* controle() const { return m_controle; }
    QString balanca() const;

    QGroupBox* GroupBox1;
    QComboBox* cmbBalancas;

    void cmbBalancasCloseUp(int index);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void traduzir() override;

private:
    ScaleSelectionController* m_controle;
    Gravador m_gravar;
};

} // namespace zanto::ph
