#include "common/ui/UnattendedMessageBoxes.h"

#include "common/Utility.h"

#include <QGuiApplication>

std::optional<platform::ui::MessageBoxHandler> AnswerBoxesWhenUnattended() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return std::nullopt;
    return std::make_optional<platform::ui::MessageBoxHandler>([](const std::string& text, UINT) {
        LogMessage("Message box: " + text, TRACE_ERROR);
        return IDOK;
    });
}
