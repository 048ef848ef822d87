/*
 * Sets up a hidden bottom dock holding a word-wrapping list and registers itself as an application
 * property. stationMessage adds a timestamped single-line entry, shows the dock, repeats the line
 * in the status bar and alerts the window.
 */
#include "host/StationNotices.h"

#include "zanto/host_api.h"

#include <QApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>
#include <QRegularExpression>
#include <QStatusBar>

namespace zanto::host {

StationNotices::StationNotices(QMainWindow* window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("stationNotices"));
    m_dock = new QDockWidget(tr("Avisos da estação"), window);
    m_dock->setObjectName(QStringLiteral("stationNoticesDock"));
    m_dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_list = new QListWidget(m_dock);
    m_list->setObjectName(QStringLiteral("stationNoticesList"));
    m_list->setWordWrap(true);
    m_dock->setWidget(m_list);
    window->addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    m_dock->hide();
    // The destructor clears this property only while it still points here, so a newer instance's
    // registration is left in place.
    qApp->setProperty(ZANTO_STATION_MESSAGES_PROPERTY, QVariant::fromValue<QObject*>(this));
}

StationNotices::~StationNotices()
{
    if (qApp && qApp->property(ZANTO_STATION_MESSAGES_PROPERTY).value<QObject*>() == this)
        qApp->setProperty(ZANTO_STATION_MESSAGES_PROPERTY, QVariant());
}

void StationNotices::stationMessage(const QString& text)
{
    // Collapses line breaks and the spaces around them, so "Falha\r\n  na etiqueta" becomes "Falha
    // / na etiqueta" on one list line.
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("  ")
                         + text.trimmed().replace(breaks, QStringLiteral(" / "));
    m_list->addItem(line);
    m_list->scrollToBottom();
    m_dock->show();
    // m_window is a QPointer, so messages that arrive after the window is destroyed only reach the
    // list.
    if (m_window) {
        m_window->statusBar()->showMessage(line);
        QApplication::alert(m_window);
    }
}

} // namespace zanto::host
