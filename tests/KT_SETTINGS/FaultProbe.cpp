// A test build of the settings program that faults on purpose, at an
// address no page maps, once the fault handlers are in place. As the
// reporter of that fault it writes the box's type and text on its standard
// output in place of a screen.
//   quorlan_fault_probe LOG

#include "KT_SETTINGS/document/SeTranslator.h"
#include "KT_SETTINGS/windows/FaultReporter.h"
#include "platform/fs/Folders.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (IsFaultReportRequest(arguments)) {
        QApplication application(argc, argv);
        const platform::ui::MessageBoxHandler toOutput([](const std::string& text, UINT type) {
            std::printf("box 0x%x: %s\n", type, text.c_str());
            std::fflush(stdout);
            return IDOK;
        });
        return RunFaultReporter(arguments);
    }
    if (arguments.size() != 1 || !InstallSeTranslator(arguments[0], platform::executablePath().value_or("")))
        return 3;
    static volatile std::uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
    return 4;
}
