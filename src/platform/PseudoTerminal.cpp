/*
 * Opens a pseudo-terminal pair in raw mode and moves bytes through its master side without
 * blocking; other programs open the slave by the path that abrir() records. On Windows every call
 * fails or returns nothing. Both descriptors stay open until fechar(), which both abrir() and the
 * destructor call.
 */
#include "platform/PseudoTerminal.h"

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace zanto::platform {

PseudoTerminal::~PseudoTerminal()
{
    fechar();
}

#ifdef Q_OS_WIN

bool PseudoTerminal::abrir()
{
    m_erro = QStringLiteral("pseudo-terminals are not available on this system");
    return false;
}
void PseudoTerminal::fechar() {}
qint64 PseudoTerminal::escrever(const QByteArray&) { return -1; }
QByteArray PseudoTerminal::ler(int) { return {}; }

#else

bool PseudoTerminal::abrir()
{
    fechar();
    // The message is built before fechar(), whose close calls could change errno.
    auto falha = [this](const char* onde) {
        m_erro = QStringLiteral("%1: %2").arg(QLatin1String(onde), QString::fromLocal8Bit(std::strerror(errno)));
        fechar();
        return false;
    };
    // O_NOCTTY keeps the pair from becoming this process's controlling terminal.
    m_mestre = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_mestre < 0)
        return falha("posix_openpt");
    if (grantpt(m_mestre) != 0 || unlockpt(m_mestre) != 0)
        return falha("unlockpt");
    char nome[128];
    if (ptsname_r(m_mestre, nome, sizeof nome) != 0)
        return falha("ptsname");
    m_caminho = QString::fromLocal8Bit(nome);
    m_escravo = ::open(nome, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_escravo < 0)
        return falha("open slave");
    termios t{};
    if (tcgetattr(m_escravo, &t) != 0)
        return falha("tcgetattr");
    // Raw mode turns off echo, line editing and character translation, so bytes pass through as
    // written.
    cfmakeraw(&t);
    if (tcsetattr(m_escravo, TCSANOW, &t) != 0)
        return falha("tcsetattr");
    ::fcntl(m_mestre, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_escravo, F_SETFD, FD_CLOEXEC);
    m_erro.clear();
    return true;
}

void PseudoTerminal::fechar()
{
    if (m_escravo >= 0)
        ::close(m_escravo);
    if (m_mestre >= 0)
        ::close(m_mestre);
    m_escravo = m_mestre = -1;
}

qint64 PseudoTerminal::escrever(const QByteArray& dados)
{
    if (m_mestre < 0)
        return -1;
    qint64 total = 0;
    // Returns how many bytes went in, which falls short of the whole, down to 0, once the buffer
    // fills.
    while (total < dados.size()) {
        const ssize_t n = ::write(m_mestre, dados.constData() + total, size_t(dados.size() - total));
        if (n > 0) {
            total += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: the buffer is full
    }
    return total;
}

QByteArray PseudoTerminal::ler(int esperaMs)
{
    QByteArray dados;
    if (m_mestre < 0)
        return dados;
    // A negative wait blocks until data arrives, and 0 only checks.
    pollfd p{m_mestre, POLLIN, 0};
    if (::poll(&p, 1, esperaMs) <= 0 || !(p.revents & POLLIN))
        return dados;
    char buffer[4096];
    // Drains everything available, stopping at EAGAIN or end of file.
    for (;;) {
        const ssize_t n = ::read(m_mestre, buffer, sizeof buffer);
        if (n > 0) {
            dados.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return dados;
}

#endif

} // namespace zanto::platform
