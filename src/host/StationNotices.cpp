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

StationNotices::StationNotices(QMainWindow* janela) : QObject(janela), m_janela(janela)
{
    setObjectName(QStringLiteral("avisosEstacao"));
    m_dock = new QDockWidget(tr("Avisos da estação"), janela);
    m_dock->setObjectName(QStringLiteral("dockAvisosEstacao"));
    m_dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_lista = new QListWidget(m_dock);
    m_lista->setObjectName(QStringLiteral("listaAvisosEstacao"));
    m_lista->setWordWrap(true);
    m_dock->setWidget(m_lista);
    janela->addDockWidget(Qt::BottomDockWidgetArea, m_dock);
    m_dock->hide();
    qApp->setProperty(ZANTO_STATION_MESSAGES_PROPERTY, QVariant::fromValue<QObject*>(this));
}

StationNotices::~StationNotices()
{
    if (qApp && qApp->property(ZANTO_STATION_MESSAGES_PROPERTY).value<QObject*>() == this)
        qApp->setProperty(ZANTO_STATION_MESSAGES_PROPERTY, QVariant());
}

void StationNotices::stationMessage(const QString& texto)
{
    static const QRegularExpression quebras(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    const QString linha = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral("  ")
                          + texto.trimmed().replace(quebras, QStringLiteral(" / "));
    m_lista->addItem(linha);
    m_lista->scrollToBottom();
    m_dock->show();
    if (m_janela) {
        m_janela->statusBar()->showMessage(linha);
        QApplication::alert(m_janela);
    }
}

} // namespace zanto::host
