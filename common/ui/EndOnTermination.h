#pragma once
// SIGTERM (the desktop's log-out, a script's kill) and SIGINT (Ctrl+C) end
// the program through its message loop, so that everything after the loop,
// saving the settings among it, runs as after any other end.

#include "platform/fs/UniqueFd.h"

#include <QSocketNotifier>

#include <memory>

class EndOnTermination {
public:
    // Takes both signals for as long as it lives; the application must exist.
    EndOnTermination();
    ~EndOnTermination();
    EndOnTermination(const EndOnTermination&) = delete;
    EndOnTermination& operator=(const EndOnTermination&) = delete;

private:
    platform::UniqueFd m_read;
    platform::UniqueFd m_write;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
