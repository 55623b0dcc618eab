// The journey program: the journeys of a device, cut from the points the
// sync program downloaded, in a tree and a list.

#include "LODRUN/CLodrunApp.h"
#include "common/Utility.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>

#include <clocale>
#include <optional>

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
    // Numbers are formatted with a point and localised where they are shown.
    std::setlocale(LC_NUMERIC, "C");
    const auto unattended = answerBoxesWhenUnattended();
    CLodrunApp application;
    if (!application.InitInstance())
        return 0;
    return QApplication::exec();
}
