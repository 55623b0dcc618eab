#pragma once
// A control's translated prompt on the settings sheet: its tool tip before
// the newline, its status-bar text after it (the tool tip again when nothing
// follows). A text without a newline has neither.

#include <optional>
#include <string>

struct SheetPrompt {
    std::string toolTip;
    std::optional<std::string> status;
};

[[nodiscard]] SheetPrompt SplitSheetPrompt(const std::string& text);
