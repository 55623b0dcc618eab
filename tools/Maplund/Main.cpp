/*
 * Starts one driver install run: it answers a help request, sets up the process and the driver
 * store, and passes the first argument and the standard streams to RunMaplund, whose result
 * becomes the exit status.
 */
#include "platform/console/HelpRequest.h"
#include "platform/driverstore/EmulatedDriverStore.h"
#include "platform/fs/FileSizeLimit.h"
#include "tools/DriverTools/InstallFolderArgument.h"
#include "tools/Maplund/MaplundRun.h"

namespace {

constexpr const char* kUsage = "usage: Maplund '#FOLDER/#'\n"
                               "  The driver install, for the installer: removes leftover driver files and\n"
                               "  installs the driver packages of FOLDER/Drivers again, logging to\n"
                               "  FOLDER/installLog.txt. The Windows folder it works on is $windir.\n";

} // namespace

int main(int argc, char** argv) {
    // Comes first, so asking for help touches neither the store nor the log.
    if (platform::console::answerHelpRequest(argc, argv, kUsage))
        return 0;
    // Set before the run opens or writes its log.
    platform::failWritesPastFileSizeLimit();
    auto store = platform::driverstore::EmulatedDriverStore::FromEnvironment();
    return RunMaplund(FirstArgument(argc, argv), store, stdout, stderr);
}
