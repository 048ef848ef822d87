#include "devices/ScaleReadingPacer.h"

#include <algorithm>

namespace zanto::devices {

ScaleReadingPacer::ScaleReadingPacer(QObject* parent)
    : QObject(parent)
{
    m_pausa.setSingleShot(true);
    connect(&m_pausa, &QTimer::timeout, this, &ScaleReadingPacer::entregar);
}

void ScaleReadingPacer::setPauseMs(int ms)
{
    m_pauseMs = std::max(0, ms);
}

void ScaleReadingPacer::push(const QString& reading)
{
    m_pendente = reading;
    if (m_emitindo || m_pausa.isActive())
        return; // handed out when the current slot returns or the pause ends
    if (m_pauseMs == 0)
        entregar();
    else
        m_pausa.start(m_pauseMs);
}

void ScaleReadingPacer::clear()
{
    m_pendente.reset();
    m_pausa.stop();
}

void ScaleReadingPacer::entregar()
{
    if (m_emitindo)
        return;
    m_emitindo = true;
    // A reading pushed by a slot waits for that slot; with a pause it waits for a pause of its own.
    while (m_pendente) {
        const QString texto = *m_pendente;
        m_pendente.reset();
        emit reading(texto);
        if (m_pendente && m_pauseMs > 0) {
            m_pausa.start(m_pauseMs);
            break;
        }
    }
    m_emitindo = false;
}

} // namespace zanto::devices
