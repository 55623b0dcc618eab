// The sync program: a hidden dialog behind an icon in the notification area.

#include "Zorelo/TorvaSyncApp.h"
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
    QApplication::setApplicationName(QStringLiteral("Corvantis Sync"));
    QApplication::setQuitOnLastWindowClosed(false);
    const auto unattended = answerBoxesWhenUnattended();

    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CTorvaSyncApp application;
    switch (application.InitInstance(arguments)) {
    case StartOutcome::Failed:
    case StartOutcome::Refused:
        return 1;
    case StartOutcome::Done:
        return 0;
    case StartOutcome::Run:
        break;
    }
    QApplication::exec();
    return application.ExitInstance();
}
