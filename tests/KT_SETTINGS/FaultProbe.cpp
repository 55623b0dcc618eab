// A test build of the settings program that faults on purpose, at an
// address no page maps, once it has started as the program starts and its
// orderly end, the fault handlers and its log are in place as in the program. As the reporter of that fault
// it writes the box's type and text on its standard output in place of a screen.
//   quorlan_fault_probe LOG [REPORTER]    (the reporter is the probe itself unless named)

#include "KT_SETTINGS/document/SeTranslator.h"
#include "KT_SETTINGS/windows/FaultReporter.h"
#include "Varlok/CUtilities.h"
#include "common/ui/EndOnTermination.h"
#include "common/ui/ProgramApplication.h"
#include "platform/fs/Folders.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
    if (arguments.empty() || arguments.size() > 2)
        return 3;
    const EndOnTermination endInOrder;
    const std::string reporter =
        arguments.size() == 2 ? arguments[1] : platform::executablePath().value_or("");
    if (!InstallSeTranslator(reporter))
        return 3;
    CUtilities log("fault probe", arguments[0].c_str(), nullptr);
    SetFaultLog(&log);
    static volatile std::uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
    return 4;
}
