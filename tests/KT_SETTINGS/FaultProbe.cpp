// A test build of the settings program that faults on purpose, at an
// address no page maps or by a runaway recursion, once it has started as the
// program starts and its orderly end, the fault handlers and its log are in
// place as in the program. As the reporter of that fault it writes the box's
// type and text on its standard output in place of a screen.
//   quorlan_fault_probe LOG [REPORTER [overflow]]
// The reporter is the probe itself unless named. A recursion that has not
// faulted 64 MiB deep ends the probe with exit code 5.

#include "KT_SETTINGS/document/SeTranslator.h"
#include "KT_SETTINGS/windows/FaultReporter.h"
#include "Varlok/CUtilities.h"
#include "common/ui/EndOnTermination.h"
#include "common/ui/ProgramApplication.h"
#include "platform/fs/Folders.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// How deep a recursion may go before it ends by itself.
constexpr std::uintptr_t kDeepest = std::uintptr_t{64} << 20;

std::size_t recurse(std::uintptr_t top, std::size_t depth) {
    volatile char frame[256];
    frame[depth % sizeof frame] = 1;
    if (top - reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) > kDeepest)
        return 0;
    return recurse(top, depth + 1) + frame[0];
}

} // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QApplication> application = MakeProgramApplication(argc, argv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (IsFaultReportRequest(arguments)) {
        const platform::ui::MessageBoxHandler toOutput([](const std::string& text, UINT type) {
            std::printf("box 0x%x: %s\n", type, text.c_str());
            std::fflush(stdout);
            return IDOK;
        });
        return RunFaultReporter(arguments);
    }
    const bool overflow = arguments.size() == 3 && arguments[2] == "overflow";
    if (arguments.empty() || (arguments.size() > 2 && !overflow))
        return 3;
    const EndOnTermination endInOrder;
    const std::string reporter =
        arguments.size() >= 2 ? arguments[1] : platform::executablePath().value_or("");
    if (!InstallSeTranslator(reporter))
        return 3;
    CUtilities log("fault probe", arguments[0].c_str(), nullptr);
    SetFaultLog(&log);
    if (overflow) {
        (void)recurse(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)), 0);
        return 5;
    }
    static volatile std::uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
    return 4;
}
