#pragma once
#include <QObject>
#include <QPointer>

class QDockWidget;
class QListWidget;
class QMainWindow;

namespace zanto::host {

// The station's messages in the client's main window: a dock "Avisos da estação" under the
// window's contents that lists them, newest last, shown when the first one arrives; the status
// bar repeats the newest. The module reaches it through the application property of the host
// contract (ZANTO_STATION_MESSAGES_PROPERTY), which it holds while it lives.
class StationNotices : public QObject {
    Q_OBJECT
public:
    explicit StationNotices(QMainWindow* window);
    ~StationNotices() override;

    QDockWidget* dock() const { return m_dock; }
    QListWidget* list() const { return m_list; }

public Q_SLOTS:
    void stationMessage(const QString& text);

private:
    QPointer<QMainWindow> m_window;
    QDockWidget* m_dock;
    QListWidget* m_list;
};

} // namespace zanto::host
