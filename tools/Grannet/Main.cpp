#include "platform/console/KeyPress.h"
#include "platform/driverstore/EmulatedDriverStore.h"
#include "tools/DriverTools/InstallFolderArgument.h"
#include "tools/Grannet/GrannetRun.h"

#include <unistd.h>

int main(int argc, char** argv) {
    auto store = platform::driverstore::EmulatedDriverStore::FromEnvironment();
    const GrannetConsole console{stdout, stderr, [] {
                                     std::fflush(stdout);
                                     (void)platform::console::waitForKeyPress(STDIN_FILENO);
                                 }};
    return RunGrannet(FirstArgument(argc, argv), store, console);
}
