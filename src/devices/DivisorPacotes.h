#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace zanto::devices {

// Cuts a byte stream into packets by a start string and a stop string.
//  - start and stop: a packet runs from a start string to the next stop string;
//    bytes before a start string are dropped.
//  - stop only: a packet per stop string.
//  - start only: a packet runs from one start string to the next.
//  - neither: every chunk handed in is one packet.
// The strings are kept in the packet or dropped. Bytes waiting for the end of a
// packet never exceed the limit: past it the oldest are dropped.
class DivisorPacotes
{
public:
    static constexpr qsizetype LimitePadrao = 4096;

    QByteArray inicio() const { return m_inicio; }
    void setInicio(const QByteArray& s) { m_inicio = s; }
    QByteArray fim() const { return m_fim; }
    void setFim(const QByteArray& s) { m_fim = s; }
    bool incluirStrings() const { return m_incluir; }
    void setIncluirStrings(bool v) { m_incluir = v; }
    qsizetype limite() const { return m_limite; }
    void setLimite(qsizetype v) { m_limite = v > 0 ? v : LimitePadrao; }

    // Appends a chunk and returns the packets it completed, oldest first.
    QList<QByteArray> processar(QByteArrayView dados);
    void limpar() { m_buffer.clear(); }
    qsizetype pendente() const { return m_buffer.size(); }

private:
    void emitir(QList<QByteArray>& saida, qsizetype corpoIni, qsizetype corpoFim, qsizetype pacoteFim);

    QByteArray m_inicio;
    QByteArray m_fim;
    bool m_incluir = false;
    qsizetype m_limite = LimitePadrao;
    QByteArray m_buffer;
};

} // namespace zanto::devices
