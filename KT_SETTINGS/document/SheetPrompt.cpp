/*
 * Splits a prompt at its first newline, so any further newline stays in the status-bar text.
 */
#include "KT_SETTINGS/document/SheetPrompt.h"

SheetPrompt SplitSheetPrompt(const std::string& text) {
    const auto newline = text.find('\n');
    if (newline == std::string::npos)
        return {};
    SheetPrompt prompt{text.substr(0, newline), text.substr(newline + 1)};
    if (prompt.status->empty())
        prompt.status = prompt.toolTip;
    return prompt;
}
