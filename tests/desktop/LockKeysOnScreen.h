#pragma once
// The lock keys of the X server's keyboard, turned on and off as the user
// does, and the check that a status bar's lock-key panes follow them.

#include "platform/WinTypes.h"

#include <functional>
#include <string>

namespace desktop_testing {

// For each lock key: on, then off again, on the display; the pane of the
// key's indicator must show the key's text while it is on and nothing while
// it is off. The keys are left as they were found. paneText gives the text
// of the pane of an indicator id.
void expectLockPanesFollowTheKeys(const std::function<std::string(UINT indicatorId)>& paneText);

} // namespace desktop_testing
