#include "tools/Grannet/RunUninstaller.h"

#include "platform/fs/PathPolicy.h"
#include "platform/process/ProcessEnd.h"
#include "platform/process/ProcessSpawn.h"

#include <unistd.h>

namespace {

constexpr const char* kCleanerName = "FTClean.exe";

} // namespace

void RunAndWait(const GrannetConsole& console, const std::string& programPath) {
    // What the tool printed comes before whatever the program prints.
    std::fflush(console.out);
    pid_t pid = 0;
    const DWORD error = platform::process::spawnProgram(programPath, {programPath}, pid);
    if (error != 0) {
        std::fprintf(console.out, "CreateProcess failed %d, GetLastError returned %d; command was:\n%s\n", 0,
                     static_cast<int>(error), programPath.c_str());
        std::fputs("***\n\n", console.out);
        return;
    }
    (void)platform::process::waitForChild(pid);
}

void RunUninstaller(const GrannetConsole& console, const std::string& installFolder) {
    const std::string driversFolder = installFolder + "Drivers";
    // The cleaner runs in the drivers folder, as it always has.
    if (::chdir(driversFolder.c_str()) != 0) {
        std::fprintf(console.out, "Failed to set working directory to drivers folder\n%s\n",
                     driversFolder.c_str());
        return;
    }
    std::fputs("about to execute FTClean...", console.out);
    console.waitForKey();
    std::fputs("\n", console.out);
    RunAndWait(console, platform::joinPath(driversFolder, kCleanerName));
}
