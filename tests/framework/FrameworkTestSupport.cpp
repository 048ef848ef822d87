/*
 * Shared test fixtures. A gtest listener arms a watchdog timer for each test that closes any modal
 * window still open, and at test end deletes that timer and any pollers still pending. quandoModal
 * polls every 5 ms for a visible modal widget that a predicate accepts, activates it, then runs an
 * action on it once; responderMensagem applies it to message boxes. ErrosCapturados registers
 * itself in an application property for as long as it lives. BaseFramework creates a test
 * database, logs in as a separate user on SQLite, attaches the "Data_Base" connection and writes
 * the session user's rights.
 */
#include "FrameworkTestSupport.h"
#include "framework/TratadorErros.h"
#include "zanto/host_api.h"
#include "erp/ErpRoutines.h"
#include "erp/ReferenceDatabase.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

namespace zanto::test {

namespace {
// Pollers still waiting when a test ends must not act on a later test's windows.
QList<QPointer<QTimer>>& pendentes()
{
    // QPointer entries turn null once a timer deletes itself, so OnTestEnd deletes only the ones
    // still alive.
    static QList<QPointer<QTimer>> p;
    return p;
}
// The running test's watchdog, kept so that prazoJanelasModais can restart it with another
// timeout.
QPointer<QTimer>& vigiaAtual()
{
    static QPointer<QTimer> v;
    return v;
}
// Registered once, at static initialization, through g_limpeza.
class Limpeza : public ::testing::EmptyTestEventListener {
    // A dialog left open by a failing test would block it for good: after a while every
    // modal window is closed and the test fails instead.
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_vigia = new QTimer(qApp);
        m_vigia->setSingleShot(true);
        QObject::connect(m_vigia, &QTimer::timeout, [] {
            ADD_FAILURE() << "a modal window was still open";
            // Closes the top modal widget over and over. The check below stops the loop if a
            // widget refuses to close, which would otherwise spin forever.
            while (QWidget* m = QApplication::activeModalWidget()) {
                if (auto* d = qobject_cast<QDialog*>(m)) d->done(QDialog::Rejected);
                else m->close();
                if (QApplication::activeModalWidget() == m) break;
            }
        });
        // 20 seconds per test unless prazoJanelasModais changes it.
        m_vigia->start(20000);
        vigiaAtual() = m_vigia;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        delete m_vigia.data();
        for (const QPointer<QTimer>& t : pendentes())
            if (t) delete t.data();
        pendentes().clear();
    }
    QPointer<QTimer> m_vigia;
};
// The comma expression runs Append during static initialization; gtest takes ownership of the
// listener it is given.
const bool g_limpeza = (::testing::UnitTest::GetInstance()->listeners().Append(new Limpeza), true);
} // namespace

// Does nothing when no test has armed a watchdog.
void prazoJanelasModais(int ms)
{
    if (QTimer* v = vigiaAtual()) v->start(ms);
}

void quandoModal(std::function<bool(QWidget*)> aceita, std::function<void(QWidget*)> acao)
{
    // One counter, shared by copy across ticks, counts both activation attempts and idle ticks.
    // After 200 attempts the action runs even on an inactive window. After 1000 ticks with no
    // match, about 5 seconds at 5 ms, the poller gives up.
    auto tentativas = std::make_shared<int>(0);
    auto* timer = new QTimer(qApp);
    pendentes() << timer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m->isVisible() && aceita(m)) {
            // Keys reach the window's shortcuts only once it is active.
            if (!m->isActiveWindow() && *tentativas < 200) {
                ++*tentativas;
                m->activateWindow();
                return;
            }
            // Stopped before acao runs, because acao may open its own modal loop, in which this
            // timer would otherwise fire again on the same window.
            timer->stop();
            timer->deleteLater();
            acao(m);
            return;
        }
        if (++*tentativas > 1000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Copies the box's text if a pointer is given, then clicks the requested button, or rejects the
// box when it has no such button.
void responderMensagem(QMessageBox::StandardButton botao, QString* texto)
{
    quandoModal<QMessageBox>([botao, texto](QMessageBox* m) {
        if (texto) *texto = m->text();
        if (QAbstractButton* b = m->button(botao)) b->click();
        else m->reject();
    });
}

ErrosCapturados::ErrosCapturados()
{
    qApp->setProperty(ZANTO_EXCEPTION_HANDLER_PROPERTY, QVariant::fromValue<QObject*>(this));
}

ErrosCapturados::~ErrosCapturados()
{
    qApp->setProperty(ZANTO_EXCEPTION_HANDLER_PROPERTY, QVariant());
}

// Returns null when the backend cannot be created, which callers take as skipping the test.
std::unique_ptr<BaseFramework> BaseFramework::criar(TestDb::Backend b)
{
    erp::registerRoutines();
    auto t = TestDb::create(b);
    if (!t) return nullptr;
    std::unique_ptr<BaseFramework> f(new BaseFramework);
    f->m_tdb = std::move(t);
    if (b == TestDb::Backend::Sqlite) {
        // The embedded database gives rights only to a login its verifier accepted.
        db::Database dono(QStringLiteral("zt_framework_dono"));
        dono.attach(f->m_tdb->connection());
        erp::ReferenceDatabase::addUser(dono, QStringLiteral("TESTE"), TestDb::demoPassword(), {});
        f->m_login = f->m_tdb->openAnother(QStringLiteral("TESTE"), TestDb::demoPassword());
    }
    f->m_db = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    // m_login is empty except on SQLite, so other backends use the test database's own connection.
    f->m_db->attach(f->m_login.isEmpty() ? f->m_tdb->connection() : f->m_login);
    // Starts with all three no_ flags at 0 for the session user.
    f->direitos(0, 0, 0);
    return f;
}

BaseFramework::~BaseFramework()
{
    // Teardown order: Data_Base first, then the login connection, then the test database beneath
    // them.
    m_db.reset();
    if (!m_login.isEmpty()) db::Database::closeConnection(m_login);
    m_tdb.reset();
}

// Deletes and re-inserts the session user's row, so calling it again replaces the flags instead of
// adding a second row.
void BaseFramework::direitos(int noInsert, int noUpdate, int noDelete)
{
    const QString u = m_db->session().user;
    m_db->exec(QStringLiteral("DELETE zanto.usuario WHERE username = :u"), {db::Param(QStringLiteral("u"), db::FieldType::String, u)});
    m_db->exec(QStringLiteral("INSERT INTO zanto.usuario (username, ativo, no_insert, no_update, no_delete) VALUES (:u, 1, :i, :a, :d)"),
               {db::Param(QStringLiteral("u"), db::FieldType::String, u), db::Param(QStringLiteral("i"), db::FieldType::Float, noInsert),
                db::Param(QStringLiteral("a"), db::FieldType::Float, noUpdate), db::Param(QStringLiteral("d"), db::FieldType::Float, noDelete)});
}

// Table and condition text are placed into the statement as given.
int BaseFramework::contar(const QString& tabela, const QString& where)
{
    return m_db->selectValue(QStringLiteral("select count(*) from %1 where %2").arg(tabela, where)).toInt();
}

} // namespace zanto::test
