// The station's messages in the client's main window, as the module hands them over.
#include "host/StationNotices.h"
#include "zanto/host_api.h"

#include <QApplication>
#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using zanto::host::StationNotices;

// Hidden until the first message; each one listed on a line of its own, newest last, and
// repeated in the status bar; the property goes with the window.
TEST(StationNotices, MessagesAreListedInTheMainWindow)
{
    auto janela = std::make_unique<QMainWindow>();
    auto* avisos = new StationNotices(janela.get());
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    EXPECT_FALSE(avisos->dock()->isVisible());
    QObject* cliente = qApp->property(ZANTO_STATION_MESSAGES_PROPERTY).value<QObject*>();
    ASSERT_EQ(cliente, avisos);
    ASSERT_TRUE(QMetaObject::invokeMethod(cliente, "stationMessage", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("Erro ao Imprimir Etiqueta.\r12 - Quarto!\r\rsem papel"))));
    ASSERT_TRUE(QMetaObject::invokeMethod(cliente, "stationMessage", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("segunda"))));
    EXPECT_TRUE(avisos->dock()->isVisible());
    EXPECT_EQ(avisos->dock()->windowTitle(), QStringLiteral("Avisos da estação"));
    ASSERT_EQ(avisos->list()->count(), 2);
    EXPECT_TRUE(avisos->list()->item(0)->text().endsWith(QStringLiteral("  Erro ao Imprimir Etiqueta. / 12 - Quarto! / sem papel")))
        << avisos->list()->item(0)->text().toStdString();
    EXPECT_TRUE(avisos->list()->item(1)->text().endsWith(QStringLiteral("  segunda")));
    EXPECT_EQ(janela->statusBar()->currentMessage(), avisos->list()->item(1)->text());
    janela.reset();
    EXPECT_FALSE(qApp->property(ZANTO_STATION_MESSAGES_PROPERTY).isValid());
}
