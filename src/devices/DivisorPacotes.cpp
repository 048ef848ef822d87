/*
 * Holds unfinished bytes in m_buffer between calls; processar appends each chunk and loops finding
 * a start and/or stop string, while emitir copies each complete packet out and removes it from the
 * buffer's front so the loop can look for the next.
 */
#include "devices/DivisorPacotes.h"

#include <algorithm>

namespace zanto::devices {

void DivisorPacotes::emitir(QList<QByteArray>& saida, qsizetype corpoIni, qsizetype corpoFim, qsizetype pacoteFim)
{
    // With the strings included the packet is everything up to pacoteFim; otherwise only the body
    // between them, and an empty body yields no packet.
    if (m_incluir)
        saida.append(m_buffer.left(pacoteFim));
    else if (corpoFim > corpoIni)
        saida.append(m_buffer.mid(corpoIni, corpoFim - corpoIni));
    m_buffer.remove(0, pacoteFim);
}

QList<QByteArray> DivisorPacotes::processar(QByteArrayView dados)
{
    QList<QByteArray> saida;
    if (m_inicio.isEmpty() && m_fim.isEmpty()) {
        // No framing configured: one packet per read.
        if (!dados.isEmpty())
            saida.append(dados.toByteArray());
        return saida;
    }

    m_buffer.append(dados);
    for (;;) {
        if (!m_inicio.isEmpty()) {
            const qsizetype ini = m_buffer.indexOf(m_inicio);
            if (ini < 0) {
                // Keep only what could be the beginning of a start string.
                m_buffer.remove(0, std::max<qsizetype>(0, m_buffer.size() - (m_inicio.size() - 1)));
                break;
            }
            m_buffer.remove(0, ini);
            const QByteArray& fecho = m_fim.isEmpty() ? m_inicio : m_fim;
            const qsizetype fim = m_buffer.indexOf(fecho, m_inicio.size());
            if (fim < 0)
                break;
            if (m_fim.isEmpty())
                emitir(saida, m_inicio.size(), fim, fim); // the next start stays for the next packet
            else
                emitir(saida, m_inicio.size(), fim, fim + m_fim.size());
        } else {
            const qsizetype fim = m_buffer.indexOf(m_fim);
            if (fim < 0)
                break;
            emitir(saida, 0, fim, fim + m_fim.size());
        }
    }
    // Dropping from the front keeps the newest m_limite bytes.
    if (m_buffer.size() > m_limite)
        m_buffer.remove(0, m_buffer.size() - m_limite);
    return saida;
}

} // namespace zanto::devices
