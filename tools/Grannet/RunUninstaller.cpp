/*
 * Starts the driver cleaner as a separate program from the installation's drivers folder and waits
 * until it ends. Problems are written to the console and no result is returned, so the caller goes
 * on either way.
 */
#include "tools/Grannet/RunUninstaller.h"

#include "platform/fs/PathPolicy.h"
#include "platform/process/ProcessEnd.h"
#include "platform/process/ProcessSpawn.h"
#include "platform/text/StringFormat.h"

#include <unistd.h>

namespace {

constexpr const char* kCleanerName = "FTClean.exe";

} // namespace

void RunAndWait(const GrannetConsole& console, const std::string& programPath) {
    // What the tool printed comes before whatever the program prints.
    console.out.Flush();
    pid_t pid = 0;
    const DWORD error = platform::process::spawnProgram(programPath, {programPath}, pid);
    if (error != 0) {
        // The first number is a fixed 0; the second is the error the spawn gave.
        console.out.Write(
            platform::formatString("CreateProcess failed %d, GetLastError returned %d; command was:\n%s\n", 0,
                                   static_cast<int>(error), programPath.c_str()));
        console.out.Write("***\n\n");
        return;
    }
    (void)platform::process::waitForChild(pid);
}

void RunUninstaller(const GrannetConsole& console, const std::string& installFolder) {
    // The install folder must end in '/', since the name is appended directly.
    const std::string driversFolder = installFolder + "Drivers";
    // The cleaner runs in the drivers folder, as it always has.
    if (::chdir(driversFolder.c_str()) != 0) {
        console.out.Write("Failed to set working directory to drivers folder\n" + driversFolder + "\n");
        return;
    }
    // From here on the drivers folder is the working directory of the whole process; nothing here
    // sets it back.
    console.out.Write("about to execute FTClean...");
    console.waitForKey();
    console.out.Write("\n");
    RunAndWait(console, platform::joinPath(driversFolder, kCleanerName));
}
