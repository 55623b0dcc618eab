#pragma once
// SIGTERM (the desktop's log-out, a script's kill) and SIGINT (Ctrl+C) end
// the program in order at any moment: a modal dialog, box or menu that shows
// then, or later, is closed as if cancelled, the message loop ends, and
// everything after it, saving the settings among it, runs as after any
// other end. A start-up that has not reached the loop yet sees the request
// through requested() and the loop, once run, ends at once.

#include "platform/fs/UniqueFd.h"

#include <QObject>
#include <QSocketNotifier>

#include <memory>

class EndOnTermination {
public:
    // Takes both signals for as long as it lives; the application must exist.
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
    bool m_requested = false;
};
