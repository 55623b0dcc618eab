#pragma once
// A modal window runs a loop of its own, inside the test's waiting (or inside
// the click that opened it): the acts on it run from that loop once it has
// the focus.

#include <QTimer>
#include <QWidget>

#include <functional>

namespace desktop_testing {

class WhenShown {
public:
    // Looks for the window with find until it is the active one, then acts on it once.
    WhenShown(std::function<QWidget*()> find, std::function<void(QWidget&)> act);
    [[nodiscard]] bool done() const { return m_done; }

private:
    std::function<QWidget*()> m_find;
    std::function<void(QWidget&)> m_act;
    QTimer m_timer;
    bool m_done = false;
};

} // namespace desktop_testing
