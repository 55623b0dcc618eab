#include "common/ui/UnattendedMessageBoxes.h"

#include "common/Utility.h"

#include <QGuiApplication>

#include <cstdio>

std::optional<platform::ui::MessageBoxHandler> AnswerBoxesWhenUnattended() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return std::nullopt;
    return std::make_optional<platform::ui::MessageBoxHandler>([](const std::string& text, UINT) {
        // First, as the log may be the very thing that cannot be written.
        std::fprintf(stderr, "%s\n", text.c_str());
        LogMessage("Message box: " + text, TRACE_ERROR);
        return IDOK;
    });
}
