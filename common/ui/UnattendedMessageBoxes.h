#pragma once
// A windowed program started without a screen: nobody can answer a box.

#include "platform/ui/MessageBoxes.h"

#include <optional>

// Offscreen, every box goes to the standard error and the log and is answered
// with its default for as long as the returned handler lives; on a screen,
// nothing changes.
[[nodiscard]] std::optional<platform::ui::MessageBoxHandler> AnswerBoxesWhenUnattended();
