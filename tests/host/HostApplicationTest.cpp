// The client's application object as the client makes it: errors that escape an event's handling.
#include "host/HostApplication.h"
#include "zanto/host_api.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

using zanto::host::HostApplication;

namespace {

// An object whose handling of any event fails.
class Falha : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("porta COM4 sumiu"); }
};

// A handler that fails in turn, as the module's does when the connection is gone.
class HandlerQueFalha : public QObject {
    Q_OBJECT
public:
    int chamadas = 0;
public Q_SLOTS:
    void handleException(const QString&)
    {
        ++chamadas;
        throw std::runtime_error("sem conexão");
    }
};

QMessageBox* caixaAberta()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

void fechar(QMessageBox* caixa)
{
    QPointer<QMessageBox> viva(caixa);
    caixa->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&viva] { return viva.isNull(); }, 60000));
}

// The event's delivery returns with the report open: no loop of its own runs inside it.
TEST(HostApplicationTest, AnUncaughtErrorIsReportedWithoutALoopOfItsOwn)
{
    struct Caso {
        bool comHandler;
        const char* esperado;
    } casos[] = {{false, "porta COM4 sumiu"}, {true, "sem conexão"}};
    for (const Caso& c : casos) {
        HandlerQueFalha handler;
        if (c.comHandler) qApp->setProperty(ZANTO_EXCEPTION_HANDLER_PROPERTY, QVariant::fromValue<QObject*>(&handler));
        Falha alvo;
        QEvent ev(QEvent::User);
        // Had the report run a loop of its own, this closes it instead of leaving the case hanging.
        QTimer guarda;
        guarda.setSingleShot(true);
        QObject::connect(&guarda, &QTimer::timeout, [] {
            ADD_FAILURE() << "the report ran a loop of its own";
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
        });
        guarda.start(30000);
        EXPECT_FALSE(QCoreApplication::sendEvent(&alvo, &ev));
        guarda.stop();
        qApp->setProperty(ZANTO_EXCEPTION_HANDLER_PROPERTY, QVariant());
        EXPECT_EQ(handler.chamadas, c.comHandler ? 1 : 0);
        QMessageBox* caixa = caixaAberta();
        ASSERT_NE(caixa, nullptr) << c.esperado;
        EXPECT_EQ(caixa->text(), QString::fromUtf8(c.esperado));
        EXPECT_EQ(caixa->icon(), QMessageBox::Critical);
        fechar(caixa);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    HostApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "HostApplicationTest.moc"
