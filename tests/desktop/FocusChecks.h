#pragma once
// Where the keys go, as the user sees it: the control that holds the focus
// draws it, and after a box the keys land where the box sent them.

#include <QWidget>

#include <functional>
#include <string>

namespace desktop_testing {

// While it lives, a caret that shows stands still instead of blinking, so
// that a control draws the same whenever it is grabbed. Made before the
// windows it is for take the focus.
class SteadyCaret {
public:
    SteadyCaret();
    ~SteadyCaret();
    SteadyCaret(const SteadyCaret&) = delete;
    SteadyCaret& operator=(const SteadyCaret&) = delete;

private:
    int m_flashTime;
};

// Fails the test unless the control, which holds the focus, draws it now as
// it does once Shift+Tab has taken the focus away and Tab has brought it back.
void expectFocusShownAsKeysShowIt(QWidget& control);

// The text of the box that the act shows, which Return closes as the user
// closes it; empty when no box showed. Returns once the window holds the keys again.
[[nodiscard]] std::string boxClosedByReturn(QWidget& window, const std::function<void()>& act);

} // namespace desktop_testing
