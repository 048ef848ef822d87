#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace zanto::devices {

// Holds each scale reading for the station's pause (TempoEspera, ms) before it is handed on,
// without blocking or running events in between. A reading that arrives during the pause
// replaces the pending one, which is then dropped, so the consumer sees the newest reading
// once the pause ends. With a pause of 0 a reading goes out at once.
//
// reading() is never emitted inside another reading(): readings pushed from a slot wait until
// it returns (then a pause of their own when there is one), and only the newest of them goes
// out. No reading goes out twice.
//
// Typical use in the entry form: DeviceLink::packet -> push(); reading -> processarLeituraBalanca;
// clear() when the weighing closes, the scale is changed or its link drops.
class ScaleReadingPacer : public QObject
{
    Q_OBJECT
public:
    explicit ScaleReadingPacer(QObject* parent = nullptr);

    int pauseMs() const { return m_pauseMs; }
    // Negative values count as 0. A change applies from the next pause on.
    void setPauseMs(int ms);

    void push(const QString& reading);
    // Drops the pending reading, if any.
    void clear();
    bool hasPending() const { return m_pendente.has_value(); }

signals:
    void reading(const QString& text);

private:
    void entregar();

    int m_pauseMs = 0;
    QTimer m_pausa;
    std::optional<QString> m_pendente;
    bool m_emitindo = false;
};

} // namespace zanto::devices
