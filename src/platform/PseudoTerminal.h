#pragma once
#include <QByteArray>
#include <QString>

namespace zanto::platform {

// A pseudo-terminal pair: the simulators write device output on the master side,
// and the application opens the slave side as if it were a serial port.
// Unavailable on Windows (abrir() fails with a message).
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Creates the pair in raw mode. On failure returns false and fills erro().
    bool abrir();
    void fechar();
    bool aberto() const { return m_mestre >= 0; }

    QString caminhoEscravo() const { return m_caminho; }
    QString erro() const { return m_erro; }

    // Writes without blocking; returns the bytes taken (a full buffer drops the rest,
    // as a device with nobody listening would).
    qint64 escrever(const QByteArray& dados);
    // Reads what the application sent, waiting up to esperaMs for the first byte.
    QByteArray ler(int esperaMs = 0);
    // File descriptor of the master side, for an event notifier.
    int descritorMestre() const { return m_mestre; }

private:
    int m_mestre = -1;
    int m_escravo = -1; // held open so the raw settings survive between openings
    QString m_caminho;
    QString m_erro;
};

} // namespace zanto::platform
