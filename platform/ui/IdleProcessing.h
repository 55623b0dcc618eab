#pragma once
// Work for the moments the GUI thread's event loop has nothing left to do
// and is about to wait: the idle time in which windows update their bars.

#include <QObject>

#include <functional>

namespace platform::ui {

// Runs the work at each such moment for as long as the receiver lives.
void onIdle(QObject* receiver, std::function<void()> work);

} // namespace platform::ui
