#include "common/ui/EndOnTermination.h"

#include "common/Utility.h"

#include <QCoreApplication>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The handler may only write: the loop reads the signal's number and ends.
std::atomic<int> g_signalPipe{-1};

void passToLoop(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (const int fd = g_signalPipe.load(); fd >= 0)
        (void)::write(fd, &number, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        (void)::sigaction(signal, &action, nullptr);
}

} // namespace

EndOnTermination::EndOnTermination() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        LogMessage("EndOnTermination: no pipe; SIGTERM and SIGINT end the program at once", TRACE_WARNING);
        return;
    }
    m_read.reset(fds[0]);
    m_write.reset(fds[1]);
    m_notifier = std::make_unique<QSocketNotifier>(m_read.get(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [fd = m_read.get()] {
        unsigned char number = 0;
        while (::read(fd, &number, 1) == 1)
            LogFormat(TRACE_INFO, "Signal %d: the program ends in order", number);
        QCoreApplication::quit();
    });
    g_signalPipe.store(m_write.get());
    setHandler(passToLoop);
}

EndOnTermination::~EndOnTermination() {
    if (!m_write)
        return;
    setHandler(SIG_DFL);
    g_signalPipe.store(-1);
}
