/*
 * Ties helper processes to this one and turns termination signals into Qt signals. The handler
 * aoSinal only writes the signal number as one byte into a pipe. A QSocketNotifier on the pipe's
 * read end wakes the event loop, and ler() drains the pipe, emitting received() for each byte. The
 * pipe and the counter are process-wide, so only the first live TerminationSignals installs
 * handlers.
 */
#include "platform/ProcessLifetime.h"

#include <QProcess>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace zanto::platform {

void ProcessLifetime::endWithParent(QProcess& process)
{
#ifdef Q_OS_LINUX
    // The pid is taken in the parent before fork, so the child can compare it with its own parent
    // afterwards.
    const pid_t pai = ::getpid();
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([pai] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before the request took hold.
        if (::getppid() != pai) ::_exit(1);
    });
#else
    Q_UNUSED(process);
#endif
}

#ifdef Q_OS_UNIX
namespace {

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_recebidos = 0;
const int kSinais[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void aoSinal(int sinal)
{
    // Every signal after the first restores the default action and raises the signal again, so the
    // process ends at once.
    if (g_recebidos++ > 0) {
        // The first one is being handled and the operator insists.
        ::signal(sinal, SIG_DFL);
        ::raise(sinal);
        return;
    }
    const unsigned char n = static_cast<unsigned char>(sinal);
    [[maybe_unused]] const ssize_t r = ::write(g_pipe[1], &n, 1);
}

} // namespace
#endif

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
#ifdef Q_OS_UNIX
    // Returns without installing handlers when the pipe already exists or cannot be made, and
    // active() then reports false.
    if (g_pipe[0] >= 0 || ::pipe(g_pipe) != 0) return;
    // Both ends are made nonblocking so the handler's write never stalls and ler() stops at an
    // empty pipe. Close-on-exec keeps children from inheriting them.
    for (int fd : g_pipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    g_recebidos = 0;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::ler);
    struct sigaction sa = {};
    sa.sa_handler = aoSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : kSinais) ::sigaction(s, &sa, nullptr);
#endif
}

TerminationSignals::~TerminationSignals()
{
#ifdef Q_OS_UNIX
    if (!m_notifier) return;
    for (int s : kSinais) ::signal(s, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    for (int& fd : g_pipe) {
        ::close(fd);
        fd = -1;
    }
#endif
}

void TerminationSignals::ler()
{
#ifdef Q_OS_UNIX
    unsigned char n = 0;
    while (::read(g_pipe[0], &n, 1) == 1) Q_EMIT received(int(n));
#endif
}

QString TerminationSignals::name(int s)
{
#ifdef Q_OS_UNIX
    if (s == SIGTERM) return QStringLiteral("SIGTERM");
    if (s == SIGINT) return QStringLiteral("SIGINT");
    if (s == SIGHUP) return QStringLiteral("SIGHUP");
#endif
    return QStringLiteral("signal %1").arg(s);
}

} // namespace zanto::platform
