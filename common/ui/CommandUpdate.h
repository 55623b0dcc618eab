#pragma once
// The window an idle update asks about a command's button or pane.

#include "platform/ui/CCmdUI.h"

// The window whose handlers decide a command's state.
class CommandUpdateTarget {
public:
    virtual ~CommandUpdateTarget() = default;
    // TRUE when a handler took the command; it then filled the state in.
    virtual BOOL UpdateCommandUI(CCmdUI& state) = 0;
};
