/*
 * Answers a help request, or else sets up the driver store and the console and hands the first
 * argument to RunGrannet, whose result is the exit code. The store and the sink live in main and
 * outlast the run, which takes them by reference.
 */
#include "platform/console/HelpRequest.h"
#include "platform/console/KeyPress.h"
#include "platform/driverstore/EmulatedDriverStore.h"
#include "platform/fs/FileSizeLimit.h"
#include "tools/DriverTools/InstallFolderArgument.h"
#include "tools/Grannet/GrannetRun.h"

#include <unistd.h>

namespace {

constexpr const char* kUsage = "usage: Grannet '#FOLDER/#'\n"
                               "  The older driver pre-install, for the installer: runs the driver cleaner\n"
                               "  FTClean.exe from FOLDER/Drivers, removes leftover driver files, registers\n"
                               "  the drivers folder as a source of driver files and copies its two INF\n"
                               "  files into the driver store, waiting for a key at four points. The\n"
                               "  Windows folder it works on is $windir.\n";

} // namespace

int main(int argc, char** argv) {
    if (platform::console::answerHelpRequest(argc, argv, kUsage))
        return 0;
    platform::failWritesPastFileSizeLimit();
    auto store = platform::driverstore::EmulatedDriverStore::FromEnvironment();
    // Borrowed by default, so stdout is flushed at the end but not closed by the sink.
    ReportSink out(stdout, "the standard output");
    const GrannetConsole console{out, stderr, [] { (void)platform::console::waitForKeyPress(STDIN_FILENO); }};
    return RunGrannet(FirstArgument(argc, argv), store, console);
}
