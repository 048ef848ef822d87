// The module loaded the way the client loads it: QLibrary, the three exports, in order.
#include "db/Database.h"
#include "db/DbError.h"
#include "erp/ReferenceDatabase.h"
#include "core/RelogioServidor.h"
#include "support/ModalWatch.h"
#include "support/TestDb.h"
#include "zanto/host_api.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLibrary>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zanto;
using db::FieldType;
using db::Param;
using test::TestDb;

namespace {

using SetClockFn = void (*)(double);

// What a modal window found on screen while the module was blocked in it.
struct Seen {
    QString objectName;
    QString title;
    QString memo;
};

// Waits for the module's modal window, lets `act` look at it, then closes it.
void whenModal(Seen* seen, std::function<void(QWidget*)> act = {})
{
    // The predicate accepts any modal window. The action runs while that window is open, so
    // everything is read before it closes. With no action, a QMessageBox is accepted and any other
    // window is closed, which lets the module's modal call return.
    test::quandoModal([](QWidget*) { return true; }, [=](QWidget* w) {
        seen->objectName = w->objectName();
        seen->title = w->windowTitle();
        if (auto* m = w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))) seen->memo = m->toPlainText();
        if (act) act(w);
        else if (auto* box = qobject_cast<QMessageBox*>(w)) box->accept();
        else w->close();
    }, QStringLiteral("module's modal window"));
}

// Each test runs once per backend in ZANTO_BACKENDS, with a seeded database and the module freshly
// loaded from ZANTO_MODULE_PATH.
class ModuleHost : public ::testing::TestWithParam<TestDb::Backend> {
protected:
    void SetUp() override
    {
        tdb = TestDb::createSeeded(GetParam());
        ZANTO_REQUIRE_DB(tdb);
        // The client hands over a logged-in connection, as zanto-client does.
        hostConnection = tdb->openAnother(QStringLiteral("ZANTO"), TestDb::demoPassword());
        // The host's own Database wraps that connection, so tests insert session rows and read
        // tables through the same login the module receives.
        hostDb = std::make_unique<db::Database>(QStringLiteral("Host"));
        hostDb->attach(hostConnection);
        lib.setFileName(QStringLiteral(ZANTO_MODULE_PATH));
        ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
        // The exports are resolved by name. ZantoSetLocalClockOffset shifts the module's local
        // clock by the given number of seconds, which the clock tests rely on.
        dbSync = reinterpret_cast<ZantoDBSyncFn>(lib.resolve("DBSync"));
        ex = reinterpret_cast<ZantoExFn>(lib.resolve("Ex_F_DigitacaoPH"));
        libExit = reinterpret_cast<ZantoLibExitFn>(lib.resolve("LibExit"));
        setClock = reinterpret_cast<SetClockFn>(lib.resolve("ZantoSetLocalClockOffset"));
        ASSERT_TRUE(dbSync && ex && libExit && setClock);
        // conn holds the UTF-8 bytes for as long as handle exists, because handle keeps only a
        // pointer into them.
        conn = hostConnection.toUtf8();
        handle = {ZANTO_HOST_API_VERSION, conn.constData()};
    }
    void TearDown() override
    {
        // LibExit runs before unload so the module can remove its windows, translators and
        // handler; a test that calls it itself sets libExit to null so it is not called twice.
        if (libExit) libExit();
        lib.unload();
        hostDb.reset();
        if (!hostConnection.isEmpty()) db::Database::closeConnection(hostConnection);
        tdb.reset();
    }
    // Inserts one zanto_session row, which is how settings reach DBSync; the order value goes into
    // n_value and decides the order of the resulting params.
    void row(const QString& name, const QString& value, double order)
    {
        hostDb->exec(QStringLiteral("insert into zanto.zanto_session (name, c_value, n_value) values (:n, :v, :o)"),
                     {Param(QStringLiteral("n"), FieldType::String, name), Param(QStringLiteral("v"), FieldType::String, value),
                      Param(QStringLiteral("o"), FieldType::Float, order)});
    }
    // Waits for the watcher of whenModal to have seen its window.
    static bool shown(const Seen& seen) { return QTest::qWaitFor([&seen] { return !seen.objectName.isEmpty(); }, test::kModalDeadlineMs); }
    // Returns the first visible top-level widget with that object name, or null; hidden windows do
    // not count.
    QWidget* topLevel(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        return nullptr;
    }
    // Calls the handler the way the client would: the module publishes a QObject on qApp under
    // ZANTO_EXCEPTION_HANDLER_PROPERTY, and its handleException slot is invoked directly with the
    // raw message.
    void handleException(const QString& message)
    {
        QObject* h = qApp->property(ZANTO_EXCEPTION_HANDLER_PROPERTY).value<QObject*>();
        ASSERT_NE(h, nullptr);
        QMetaObject::invokeMethod(h, "handleException", Qt::DirectConnection, Q_ARG(QString, message));
    }

    std::unique_ptr<TestDb> tdb;
    std::unique_ptr<db::Database> hostDb;
    QString hostConnection;
    QLibrary lib;
    // These stay null until SetUp resolves them, which is why TearDown checks libExit before
    // calling it.
    ZantoDBSyncFn dbSync = nullptr;
    ZantoExFn ex = nullptr;
    ZantoLibExitFn libExit = nullptr;
    SetClockFn setClock = nullptr;
    QByteArray conn;
    ZantoHostHandle handle{};
};

TEST_P(ModuleHost, DBSyncConsumesTheRowsAndChoosesTheLanguage)
{
    row(QStringLiteral("*BDE*USER NAME"), QStringLiteral("ZANTO"), 2);
    row(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    row(QStringLiteral("*BDE*DEFAULT*BDE* COMPANY"), QStringLiteral("1"), 3);
    // DBSync deletes every session row, removes each *BDE* marker from the names and orders them
    // by n_value: orders 1, 2, 3 give LANGUAGE, USER NAME, DEFAULT COMPANY.
    dbSync(nullptr, &handle, nullptr);
    EXPECT_EQ(hostDb->selectValue(QStringLiteral("select count(*) from zanto.zanto_session")).toInt(), 0);
    // The module registers a Database of its own under data_base, separate from hostDb.
    db::Database* moduleDb = db::Database::find(QStringLiteral("data_base"));
    ASSERT_NE(moduleDb, nullptr);
    EXPECT_EQ(moduleDb->params(), (QStringList{QStringLiteral("LANGUAGE=3"), QStringLiteral("USER NAME=ZANTO"), QStringLiteral("DEFAULT COMPANY=1")}));
    ex(nullptr, 0);
    QWidget* screen = topLevel(QStringLiteral("F_DigitacaoPH"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("pH Entry"));
    // Every DBSync needs fresh rows: without them the list is empty and the language is 1.
    dbSync(nullptr, &handle, nullptr);
    EXPECT_TRUE(moduleDb->params().isEmpty());
    QCoreApplication::processEvents(); // the language change reaches open windows as a posted event
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Digitação de PH")); // open screens follow the language
    // The host's connection is still open and usable.
    EXPECT_EQ(hostDb->selectValue(QStringLiteral("select count(*) from zanto_fis.empresa")).toInt(), 2);
}

TEST_P(ModuleHost, LanguageThatIsNotANumberGivesPortuguese)
{
    // A language value that is not a number gives the same Portuguese title as language 1.
    row(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("EN"), 1);
    dbSync(nullptr, &handle, nullptr);
    ex(nullptr, 0);
    QWidget* screen = topLevel(QStringLiteral("F_DigitacaoPH"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Digitação de PH"));
}

TEST_P(ModuleHost, ClockCheckOnlyWithTheModalFlag)
{
    dbSync(nullptr, &handle, nullptr);
    // Offsets one minute inside three hours, in either direction, open the screen; offsets one
    // minute outside show MsgRelogio instead.
    const struct { double offset; const char* expected; } cases[] = {
        {3 * 3600 - 60, "F_DigitacaoPH"}, {-(3 * 3600 - 60), "F_DigitacaoPH"}, {3 * 3600 + 60, "MsgRelogio"}, {-(3 * 3600 + 60), "MsgRelogio"},
    };
    for (const auto& c : cases) {
        setClock(c.offset);
        Seen seen;
        whenModal(&seen);
        // Flag 1 shows the screen modally, so ex returns only after whenModal has closed it; the
        // clock is checked only under this flag.
        ex(nullptr, 1);
        EXPECT_EQ(seen.objectName, QString::fromLatin1(c.expected)) << c.offset;
        EXPECT_EQ(topLevel(QStringLiteral("F_DigitacaoPH")), nullptr); // freed after the modal call
    }
    // With flag 0 no clock check runs, so even a full day's offset opens the screen.
    setClock(24 * 3600);
    ex(nullptr, 0);
    EXPECT_NE(topLevel(QStringLiteral("F_DigitacaoPH")), nullptr);
}

TEST_P(ModuleHost, UnhandledErrorsShowTheServersWordingAndCopyBothTexts)
{
    dbSync(nullptr, &handle, nullptr);
    QString raw;
    try {
        // This insert uses a company code that already exists, so it fails; the server's raw
        // message becomes the technical text passed to the handler.
        hostDb->exec(QStringLiteral("insert into zanto_fis.empresa (codigo_empresa, razao_social) values (1, 'x')"));
    } catch (const db::DbError& e) {
        raw = e.message();
    }
    ASSERT_FALSE(raw.isEmpty());
    Seen seen;
    whenModal(&seen, [](QWidget* w) {
        w->findChild<QAction*>(QStringLiteral("Copiarinformaestcnicas1"))->trigger();
        QTest::keyClick(w->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")), Qt::Key_Return); // Enter closes
    });
    handleException(raw);
    ASSERT_TRUE(shown(seen));
    // A duplicate-key error is shown with this fixed wording in Memo1 instead of the raw server
    // text.
    const QString wording = QStringLiteral("Registro já cadastrado! Não é permitido gravar informações duplicadas.");
    EXPECT_EQ(seen.objectName, QStringLiteral("F_Erro"));
    EXPECT_EQ(seen.memo, wording);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("****** Mensagem Exibida ******\n") + wording
                                                      + QStringLiteral("\n\n****** Mensagem Técnica ******\n") + raw + QLatin1Char('\n'));
    // Lower case is an ordinary error.
    Seen lower;
    whenModal(&lower);
    handleException(QStringLiteral("ORA-20001: ctb_online falhou"));
    ASSERT_TRUE(shown(lower));
    EXPECT_EQ(lower.objectName, QStringLiteral("F_Erro"));
}

// The handler returns while the message is open: an error raised meanwhile waits for its turn,
// and the same error raised again while it waits is shown once.
TEST_P(ModuleHost, ErrorsRaisedWhileOneIsOpenAreShownInTurn)
{
    dbSync(nullptr, &handle, nullptr);
    // The handler returns with F_Erro still open as the active modal widget, so the test drives
    // that window directly.
    handleException(QStringLiteral("first"));
    QWidget* erro = topLevel(QStringLiteral("F_Erro"));
    ASSERT_NE(erro, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), erro);
    auto* memo = erro->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    const QString first = memo->toPlainText();
    // Four calls give three waiting messages, because the repeated "second" is dropped.
    for (const char* m : {"second", "second", "third"})
        handleException(QString::fromLatin1(m));
    EXPECT_EQ(memo->toPlainText(), first); // the open message is not overwritten

    QStringList technical;
    // Each click on SpeedButton1 moves to the next waiting message in the same erro window. The
    // bound of four iterations stops the loop if the window never closes.
    for (int i = 0; i < 4 && topLevel(QStringLiteral("F_Erro")); ++i) {
        erro->findChild<QAction*>(QStringLiteral("Copiarinformaestcnicas1"))->trigger();
        technical << QApplication::clipboard()->text().section(QStringLiteral("****** Mensagem Técnica ******\n"), 1).trimmed();
        QTest::mouseClick(erro->findChild<QToolButton*>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    }
    EXPECT_EQ(technical, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_EQ(topLevel(QStringLiteral("F_Erro")), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// What waits is told apart by its technical text: the same server error raised again is shown
// once, two different ones that the operator reads the same way are both shown.
TEST_P(ModuleHost, WaitingErrorsAreToldApartByTheirTechnicalText)
{
    dbSync(nullptr, &handle, nullptr);
    // Two different unique-key violations: their raw texts differ, but the operator reads the same
    // wording for both.
    const QString a = QStringLiteral("ERROR: duplicate key value violates unique constraint \"lote_abate_pkey\"");
    const QString b = QStringLiteral("ERROR: duplicate key value violates unique constraint \"quarteio_pkey\"");
    handleException(QStringLiteral("first"));
    QWidget* erro = topLevel(QStringLiteral("F_Erro"));
    ASSERT_NE(erro, nullptr);
    for (const QString& m : {a, a, b})
        handleException(m);
    auto* memo = erro->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    QStringList technical, worded;
    // The bound of five leaves room for the extra message that would appear if the repeated a were
    // not dropped.
    for (int i = 0; i < 5 && topLevel(QStringLiteral("F_Erro")); ++i) {
        worded << memo->toPlainText();
        erro->findChild<QAction*>(QStringLiteral("Copiarinformaestcnicas1"))->trigger();
        technical << QApplication::clipboard()->text().section(QStringLiteral("****** Mensagem Técnica ******\n"), 1).trimmed();
        QTest::mouseClick(erro->findChild<QToolButton*>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
    }
    EXPECT_EQ(technical, (QStringList{QStringLiteral("first"), a, b}));
    ASSERT_EQ(worded.size(), 3);
    // Both read as the same duplicate to the operator, and are still both shown.
    EXPECT_NE(worded[1], a);
    EXPECT_EQ(worded[1], worded[2]) << worded[1].toStdString() << " | " << worded[2].toStdString();
    EXPECT_EQ(topLevel(QStringLiteral("F_Erro")), nullptr);
}

TEST_P(ModuleHost, AccountingErrorsListInconsistenciesOnlyWhenThereAreSome)
{
    dbSync(nullptr, &handle, nullptr);
    // The pending rows below are recorded under the session user as the server reports it.
    const QString user = hostDb->selectValue(QStringLiteral("select user \"USER\" from dual")).toString();
    // No inconsistency recorded: nothing opens.
    Seen none;
    // An ORA-20999 mentioning CTB_ONLINE is handled as an accounting error; with no pending rows
    // it returns without opening any window.
    handleException(QStringLiteral("ORA-20999: CTB_ONLINE lançamento sem conta"));
    EXPECT_TRUE(none.objectName.isEmpty());
    for (int i = 1; i <= 2; ++i)
        hostDb->exec(QStringLiteral("insert into zanto_fis.inconsistencia_contabil_pendente (id_inconsistencia_pendente, usuario, codigo_empresa, data, "
                                    "especie, descricao_erro) values (:i, :u, 1, SYSDATE, 'NF', :d)"),
                     {Param(QStringLiteral("i"), FieldType::Float, i), Param(QStringLiteral("u"), FieldType::String, user),
                      Param(QStringLiteral("d"), FieldType::String, QString(300, QLatin1Char('x')))});
    Seen seen;
    // rows stays -1 if the window has no cxGrid1 view, so the count check fails.
    int rows = -1;
    bool errorWaited = false;
    whenModal(&seen, [&](QWidget* w) {
        if (auto* v = w->findChild<QAbstractItemView*>(QStringLiteral("cxGrid1"))) rows = v->model()->rowCount();
        // An error raised while the list is open waits for it.
        handleException(QStringLiteral("raised meanwhile"));
        // An error raised while the list is open must not open F_Erro until the list closes.
        errorWaited = topLevel(QStringLiteral("F_Erro")) == nullptr;
        w->close();
    });
    // The handler returns while the list is still open. The processing table holds rows until the
    // watcher closes the list, and only then are both tables empty.
    handleException(QStringLiteral("ORA-20999: CTB_ONLINE lançamento sem conta"));
    // The records stay while the list is open.
    EXPECT_GT(hostDb->selectValue(QStringLiteral("select count(*) from zanto_fis.inconsistencia_contabilizacao")).toInt(), 0);
    ASSERT_TRUE(shown(seen));
    EXPECT_EQ(seen.objectName, QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(errorWaited);
    // The error that waited while the list was open is shown after the list closes.
    EXPECT_NE(topLevel(QStringLiteral("F_Erro")), nullptr);
    EXPECT_EQ(hostDb->selectValue(QStringLiteral("select count(*) from zanto_fis.inconsistencia_contabilizacao")).toInt(), 0);
    EXPECT_EQ(hostDb->selectValue(QStringLiteral("select count(*) from zanto_fis.inconsistencia_contabil_pendente")).toInt(), 0);
}

TEST_P(ModuleHost, QtsOwnTextsFollowTheLanguage)
{
    // Languages 1 and 2 both give Portuguese for Qt's own button texts; only 3 gives English.
    const struct { const char* language; const char* cancel; } cases[] = {{"1", "Cancelar"}, {"2", "Cancelar"}, {"3", "Cancel"}};
    for (const auto& c : cases) {
        // A fresh row is inserted on each pass, because DBSync consumes the session rows.
        row(QStringLiteral("*BDE*LANGUAGE"), QString::fromLatin1(c.language), 1);
        dbSync(nullptr, &handle, nullptr);
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QString::fromLatin1(c.cancel)) << c.language;
    }
}

TEST_P(ModuleHost, NothingOfTheModuleOutlivesLibExit)
{
    // Snapshot of qApp's children taken before the module adds anything, compared after LibExit.
    const QObjectList before = qApp->children();
    row(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
    dbSync(nullptr, &handle, nullptr);
    ex(nullptr, 0);
    ASSERT_NE(topLevel(QStringLiteral("F_DigitacaoPH")), nullptr);
    libExit();
    // Cleared so that TearDown does not call LibExit a second time.
    libExit = nullptr;
    EXPECT_EQ(qApp->children(), before);
    // Load-time windows included: this process shows no window of its own.
    EXPECT_TRUE(QApplication::allWidgets().isEmpty());
    EXPECT_FALSE(qApp->property(ZANTO_EXCEPTION_HANDLER_PROPERTY).isValid());
    // The module's translators went with it.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_EQ(db::Database::find(QStringLiteral("Data_Base")), nullptr);
    // unload returns true only when the library is actually unloaded.
    EXPECT_TRUE(lib.unload());
}

TEST_P(ModuleHost, BadHandleIsAnErrorForTheHost)
{
    // An unknown connection name and a null handle are both reported to the host as a DbError
    // thrown from DBSync.
    ZantoHostHandle bad{ZANTO_HOST_API_VERSION, "no-such-connection"};
    EXPECT_THROW(dbSync(nullptr, &bad, nullptr), db::DbError);
    EXPECT_THROW(dbSync(nullptr, nullptr, nullptr), db::DbError);
}

INSTANTIATE_TEST_SUITE_P(Backends, ModuleHost, ZANTO_BACKENDS);

TEST(ClockCheck, ExactlyThreeHoursPasses)
{
    // A difference of exactly three hours either way passes, while three hours plus 60 s, minus
    // three hours minus 1 s, or a whole day fails.
    const QDateTime s(QDate(2026, 12, 15), QTime(12, 0));
    EXPECT_TRUE(module::relogioConfere(s, s.addSecs(3 * 3600)));
    EXPECT_TRUE(module::relogioConfere(s, s.addSecs(-3 * 3600)));
    EXPECT_FALSE(module::relogioConfere(s, s.addSecs(3 * 3600 + 60)));
    EXPECT_FALSE(module::relogioConfere(s, s.addSecs(-3 * 3600 - 1)));
    EXPECT_FALSE(module::relogioConfere(s, s.addDays(1)));
}

} // namespace
