#pragma once
#include "db/Database.h"
#include "support/TestDb.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace zanto::test {

// Collects what would reach the error dialog: installed as the application's error handler,
// where the module installs its own.
class ErrosCapturados : public QObject {
    Q_OBJECT
public:
    ErrosCapturados();
    ~ErrosCapturados() override;
    QStringList mensagens;
public Q_SLOTS:
    void handleException(const QString& message) { mensagens << message; }
};

// A reference database attached as "Data_Base", the ERP routines registered and the session
// user given the rights asked for.
class BaseFramework {
public:
    // With carcacasDemo > 0, on a copy of the demo plant seeded with that many carcasses per chamber.
    static std::unique_ptr<BaseFramework> criar(TestDb::Backend b, int carcacasDemo = 0, bool diaAnterior = false);
    ~BaseFramework();
    db::Database& db() { return *m_db; }
    TestDb& testDb() { return *m_tdb; }
    // The session user's rights (1 = not allowed).
    void direitos(int noInsert, int noUpdate, int noDelete);
    int contar(const QString& tabela, const QString& where = QStringLiteral("1 = 1"));

private:
    std::unique_ptr<TestDb> m_tdb;
    QString m_login;
    std::unique_ptr<db::Database> m_db;
};

} // namespace zanto::test
