#pragma once
// What an idle update asks of a command's window: whether its button or
// pane is enabled and checked.

#include "platform/WinTypes.h"

#include <optional>

class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}

    void Enable(BOOL enable = TRUE) { m_bEnabled = enable != FALSE; }
    void SetCheck(int check = 1) { m_check = check; }
    // Not handled here: let the next window in the route decide.
    void ContinueRouting() { m_bContinueRouting = true; }

    const UINT m_nID;
    [[nodiscard]] bool IsEnabled() const { return m_bEnabled; }
    [[nodiscard]] std::optional<int> Check() const { return m_check; }
    [[nodiscard]] bool RoutingContinues() const { return m_bContinueRouting; }

private:
    bool m_bEnabled = true;
    std::optional<int> m_check;
    bool m_bContinueRouting = false;
};

// The window whose handlers decide a command's state.
class CommandUpdateTarget {
public:
    virtual ~CommandUpdateTarget() = default;
    // TRUE when a handler took the command; it then filled the state in.
    virtual BOOL UpdateCommandUI(CCmdUI& state) = 0;
};
