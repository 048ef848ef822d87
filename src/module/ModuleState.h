#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>

class QWidget;

namespace zanto::framework { class TF_PesquisaGlobal5; }
namespace zanto::ph { class TF_DigitacaoPH; class TF_DigitacaoPHDetalhe; }

namespace zanto::module {

class TF_Erro;
class TDataModule_Library;

// Module-wide objects: created at load, freed by LibExit.
extern framework::TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern TF_Erro* F_Erro;
extern TDataModule_Library* DataModule_Library;
// The chamber-opening list most recently opened.
extern QPointer<ph::TF_DigitacaoPH> F_DigitacaoPH;
// The carcass entry open from that list, if any.
extern QPointer<ph::TF_DigitacaoPHDetalhe> F_DigitacaoPHDetalhe;

// Receives the errors no screen caught (through the application property of host_api.h).
class ModuleExceptionHandler : public QObject {
    Q_OBJECT
public:
    explicit ModuleExceptionHandler(QObject* parent = nullptr);
public Q_SLOTS:
    void handleException(const QString& message);
};

// The hidden window that parents the module's screens and message boxes.
QWidget* mainWindow();

} // namespace zanto::module
