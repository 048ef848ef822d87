#pragma once
#include "db/Database.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace zanto::test {

// Runs `acao` on the next modal window for which `aceita` is true, from the event loop, so a
// test can drive a dialog that is shown with exec(). Gives up after a few seconds.
void quandoModal(std::function<bool(QWidget*)> aceita, std::function<void(QWidget*)> acao);

// A test that keeps a modal window open on purpose for longer than the usual watchdog allows.
void prazoJanelasModais(int ms);

template <class T>
void quandoModal(std::function<void(T*)> acao)
{
    quandoModal([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                [acao](QWidget* w) { acao(qobject_cast<T*>(w)); });
}

// Answers the next message box with a button and keeps its text.
void responderMensagem(QMessageBox::StandardButton botao, QString* texto = nullptr);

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
    static std::unique_ptr<BaseFramework> criar(TestDb::Backend b);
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
