/*
 * Polls for a window every 50 ms and acts on it once it is active.
 */
#include "tests/desktop/WhenShown.h"

namespace desktop_testing {

WhenShown::WhenShown(std::function<QWidget*()> find, std::function<void(QWidget&)> act)
    : m_find(std::move(find)), m_act(std::move(act)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        QWidget* window = m_find();
        if (!window || !window->isActiveWindow())
            return;
        // Stopped before the act, so that a loop run inside it cannot start the act a second time.
        m_timer.stop();
        m_act(*window);
        m_done = true;
    });
    m_timer.start(50);
}

} // namespace desktop_testing
