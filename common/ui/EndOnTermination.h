#pragma once
// A termination signal (SIGTERM, SIGINT, SIGHUP) ends the program in order
// at any moment: a modal dialog, box or menu that shows then, or later, is
// closed as if cancelled, the message loop ends, and everything after it,
// saving the settings among it, runs as after any other end. A start-up
// that has not reached the loop yet sees the request through requested()
// and the loop, once run, ends at once.

#include "common/TerminationSignals.h"
#include "platform/fs/UniqueFd.h"

#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <iterator>
#include <memory>

class EndOnTermination {
public:
    // Takes the signals for as long as it lives; the application must exist.
    EndOnTermination();
    ~EndOnTermination();
    EndOnTermination(const EndOnTermination&) = delete;
    EndOnTermination& operator=(const EndOnTermination&) = delete;

    // Whether a signal asked the program to end.
    [[nodiscard]] bool requested() const { return m_requested; }
    // The application's message loop; its exit code.
    int runMainLoop();

private:
    void endEverything();

    platform::UniqueFd m_read;
    platform::UniqueFd m_write;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QObject> m_modalCloser;
    // What each termination signal did before, put back at the end.
    std::array<struct sigaction, std::size(kTerminationSignals)> m_previous{};
    bool m_requested = false;
};
