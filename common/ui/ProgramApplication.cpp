#include "common/ui/ProgramApplication.h"

#include "platform/fs/FileSizeLimit.h"
#include "platform/fs/PathPolicy.h"
#include "platform/threads/MainThreadStack.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// What Qt said while the application was being made, and the program's name
// for the one line of a failure.
struct ApplicationStart {
    std::mutex lock;
    std::string program;
    std::vector<std::pair<QtMsgType, QString>> said;
};
ApplicationStart g_start;

bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

std::string missingDisplayReason() {
    if (named("QT_QPA_PLATFORM"))
        return std::string("the Qt platform \"") + std::getenv("QT_QPA_PLATFORM") + "\" cannot start";
    if (named("DISPLAY"))
        return std::string("the display \"") + std::getenv("DISPLAY") + "\" does not answer";
    if (named("WAYLAND_DISPLAY"))
        return std::string("the display \"") + std::getenv("WAYLAND_DISPLAY") + "\" does not answer";
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

// Qt ends a start without a display with a fatal message; the program ends
// here instead, before Qt would abort.
void holdStartMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        const std::lock_guard held(g_start.lock);
        g_start.said.emplace_back(type, text);
        return;
    }
    std::fprintf(stderr, "%s: cannot open a display: %s\n", g_start.program.c_str(),
                 missingDisplayReason().c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

bool DisplayNamed() {
    return named("DISPLAY") || named("WAYLAND_DISPLAY") || named("QT_QPA_PLATFORM");
}

std::unique_ptr<QApplication> MakeProgramApplication(int& argc, char** argv) {
    platform::boundMainThreadStack();
    platform::failWritesPastFileSizeLimit();
    g_start.program = argc > 0 ? platform::fileName(argv[0]) : std::string("program");
    const QtMessageHandler previous = qInstallMessageHandler(holdStartMessages);
    auto application = std::make_unique<QApplication>(argc, argv);
    // Qt took the whole locale from the environment; numbers in formats,
    // parses and SQL keep their point, and are localised only where shown.
    std::setlocale(LC_NUMERIC, "C");
    qInstallMessageHandler(previous);
    const std::lock_guard held(g_start.lock);
    for (const auto& [type, text] : std::exchange(g_start.said, {}))
        if (previous)
            previous(type, QMessageLogContext(), text);
    return application;
}
