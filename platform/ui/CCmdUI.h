#pragma once
// What an update handler tells of a command: whether its menu item, button
// or pane is enabled, and the check or radio mark it carries.

#include "platform/WinTypes.h"

#include <optional>

class QAction;
class QWidget;

class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}

    void Enable(BOOL enable = TRUE) { m_bEnabled = enable != FALSE; }
    void SetCheck(int check = 1) {
        m_check = check;
        m_bRadio = false;
    }
    // A mark of one among several: the command's choice is the one in force.
    void SetRadio(BOOL on = TRUE) {
        m_check = on ? 1 : 0;
        m_bRadio = true;
    }
    // Not handled here: let the next window in the route decide.
    void ContinueRouting() { m_bContinueRouting = true; }

    const UINT m_nID;
    [[nodiscard]] bool IsEnabled() const { return m_bEnabled; }
    [[nodiscard]] std::optional<int> Check() const { return m_check; }
    [[nodiscard]] bool IsRadio() const { return m_bRadio; }
    [[nodiscard]] bool RoutingContinues() const { return m_bContinueRouting; }

private:
    bool m_bEnabled = true;
    std::optional<int> m_check;
    bool m_bRadio = false;
    bool m_bContinueRouting = false;
};

// The commands that show and hide a bar carry a check mark while it is visible.
void SetBarCheck(CCmdUI& state, const QWidget* bar);

// The menu item or button of the command shows the state.
void ApplyCommandUI(QAction& item, const CCmdUI& state);
