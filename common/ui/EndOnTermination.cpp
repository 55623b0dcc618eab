#include "common/ui/EndOnTermination.h"

#include "common/TerminationSignals.h"
#include "common/Utility.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <span>
#include <unistd.h>

namespace {

// The handler may only write: the loop reads the signal's number and ends.
std::atomic<int> g_signalPipe{-1};

void passToLoop(int signal) {
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    if (const int fd = g_signalPipe.load(); fd >= 0)
        (void)::write(fd, &number, 1);
    errno = savedErrno;
}

// Hands the signals to the loop; what each one did before goes into previous.
void takeSignals(std::span<struct sigaction> previous) {
    struct sigaction action {};
    action.sa_handler = passToLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < previous.size(); ++i) {
        const int signal = kTerminationSignals[i];
        (void)::sigaction(signal, nullptr, &previous[i]);
        // A hang-up that the program was started to ignore (nohup) stays ignored.
        if (signal == SIGHUP && previous[i].sa_handler == SIG_IGN)
            continue;
        (void)::sigaction(signal, &action, nullptr);
    }
}

bool isModalOrPopup(const QWidget& window) {
    return window.isWindow() && (window.isModal() || window.windowType() == Qt::Popup);
}

// Ends the window's own loop (QDialog::exec, QMenu::exec) as a cancel would,
// without the handlers that might ask the user something first.
void closeAsCancelled(QWidget& window) {
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->done(IDCANCEL);
    else
        window.close();
}

// Once the program is ending, a modal window that shows is closed at once:
// its loop has nothing to wait for.
class ModalCloser final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            if (auto* window = static_cast<QWidget*>(watched); isModalOrPopup(*window))
                QTimer::singleShot(0, window, [shown = QPointer<QWidget>(window)] {
                    if (shown && shown->isVisible())
                        closeAsCancelled(*shown);
                });
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

EndOnTermination::EndOnTermination() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        LogMessage("EndOnTermination: no pipe; a termination signal ends the program at once", TRACE_WARNING);
        return;
    }
    m_read.reset(fds[0]);
    m_write.reset(fds[1]);
    m_notifier = std::make_unique<QSocketNotifier>(m_read.get(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        unsigned char number = 0;
        while (::read(m_read.get(), &number, 1) == 1)
            LogFormat(TRACE_INFO, "Signal %d: the program ends in order", number);
        endEverything();
    });
    g_signalPipe.store(m_write.get());
    takeSignals(m_previous);
}

EndOnTermination::~EndOnTermination() {
    if (m_modalCloser)
        qApp->removeEventFilter(m_modalCloser.get());
    if (!m_write)
        return;
    for (std::size_t i = 0; i < m_previous.size(); ++i)
        (void)::sigaction(kTerminationSignals[i], &m_previous[i], nullptr);
    g_signalPipe.store(-1);
}

void EndOnTermination::endEverything() {
    m_requested = true;
    if (!m_modalCloser) {
        m_modalCloser = std::make_unique<ModalCloser>();
        qApp->installEventFilter(m_modalCloser.get());
    }
    // Before the main loop runs, only the windows' own loops can be ended.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && isModalOrPopup(*window))
            closeAsCancelled(*window);
    // The main loop and every loop it runs; nothing while it does not run yet.
    QCoreApplication::exit(0);
}

int EndOnTermination::runMainLoop() {
    if (m_requested)
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
