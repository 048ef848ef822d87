#pragma once
#include <QObject>
#include <QStringList>

namespace zanto::db { class Database; }
namespace zanto::module { class TsiLangDispatcher; class GridTexts; }

namespace zanto::module {

// The module's shared data module: the connection "Data_Base" through which every statement
// runs, and the statements that prepare a session the module opened by itself.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // The localiser of the grids' own texts; none leaves the built-in texts.
    explicit TDataModule_Library(GridTexts* localizer = nullptr, QObject* parent = nullptr);
    ~TDataModule_Library() override;

    db::Database* Database1 = nullptr;
    TsiLangDispatcher* siLangDispatcher_Main = nullptr;
    GridTexts* cxLocalizer = nullptr;

    void DataModuleCreate(QObject* sender);
    // Runs when Database1 opens a connection by itself (never when a handle is attached).
    void Database1AfterConnect(db::Database& sender);
    void SetEmpresa(double codigo_empresa);

    // The parameter list the module brings, used only when the connection opens by itself.
    static QStringList defaultParams();
    // The role password is a station setting ("database/role_password"); never logged.
    static QString rolePassword();
    // "DEFAULT COMPANY" of a parameter list; missing or not a number gives 1.
    static double defaultCompany(const QStringList& params);
};

} // namespace zanto::module
