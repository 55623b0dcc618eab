// The settings program: the connected unit's settings on a tabbed sheet,
// handed back to the sync program on OK.

#include "KT_SETTINGS/CQuorlanApp.h"
#include "common/Utility.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>

#include <optional>
#include <string>
#include <vector>

namespace {

// Without a screen nobody can answer a box: it goes to the log, answered with its default.
std::optional<platform::ui::MessageBoxHandler> answerBoxesWhenUnattended() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        return std::nullopt;
    return std::make_optional<platform::ui::MessageBoxHandler>([](const std::string& text, UINT) {
        LogMessage("Message box: " + text, TRACE_ERROR);
        return IDOK;
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorlan"));
    const auto unattended = answerBoxesWhenUnattended();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CQuorlanApp application;
    return application.InitInstance(arguments);
}
