/*
 * Runs the whole pre-install: parses the folder argument, runs the cleaner, removes leftover
 * files, then registers the drivers folder and copies the INF files through the given store.
 * RunSteps holds the order and the key prompts and yields an exit code; RunGrannet finishes the
 * output afterwards and lets a write failure change that code only when it was 0. A cleaner that
 * cannot start does not stop the run, whereas a failed registration or copy does.
 */
#include "tools/Grannet/GrannetRun.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/text/StringFormat.h"
#include "tools/DriverTools/DriverFileScan.h"
#include "tools/DriverTools/InstallFolderArgument.h"
#include "tools/Grannet/RunUninstaller.h"

namespace ds = platform::driverstore;

namespace {

constexpr const char* kName = "Grannet";
// Copied in this order; a failure at the first leaves the second untried.
constexpr const char* kInfFiles[] = {"ftdibus.inf", "ftdiport.inf"};
constexpr const char* kNoFolderBoxText = "Error creating or copying data.mdb";

void PrintMsg(const GrannetConsole& console, const std::string& text) {
    console.out.Write("Msg = " + text + "\n");
}

// The code as the tool has always printed it, and what failed with its cause for the user.
void PrintErrorCode(const GrannetConsole& console, DWORD code, const std::string& failed) {
    console.out.Write(platform::formatString("Error code = %u\n", code));
    std::fprintf(console.err, "%s: %s: %s\n", kName, failed.c_str(), platform::errorLine(code).c_str());
}

// An exit code has eight bits: a larger error must not read as success.
int ExitCodeOf(DWORD error) {
    // The system keeps only the low eight bits, so 256 would arrive as 0; it becomes 255, while 5
    // stays 5.
    return error <= 255 ? static_cast<int>(error) : 255;
}

// The Windows error of the first step that failed, 0 when both steps worked.
DWORD PreInstall(const GrannetConsole& console, ds::DriverStore& store, const std::string& driversFolder) {
    // The folder is registered before any copy; when that fails, no INF file is copied.
    if (const DWORD error = store.AddToSourceList(ds::SRCLIST_SYSTEM, driversFolder); error != 0) {
        PrintMsg(console, "Couldn't add filepath to source list");
        PrintErrorCode(console, error, driversFolder + " cannot be added to the source list");
        return error;
    }
    PrintMsg(console, platform::formatString("Added <%s> to source list", driversFolder.c_str()));
    for (const char* inf : kInfFiles) {
        const std::string path = platform::joinPath(driversFolder, inf);
        PrintMsg(console, path);
        // A failure at the second file leaves the first one copied and the folder registered;
        // nothing is undone here.
        if (const DWORD error = store.CopyOemInf(path, driversFolder, ds::SPOST_PATH, 0); error != 0) {
            PrintErrorCode(console, error, path + " cannot be copied into the INF store");
            return error;
        }
        PrintMsg(console, "Copied OEM Inf file");
    }
    return 0;
}

int EndWithKey(const GrannetConsole& console, int exitCode) {
    console.out.Write("Grannet ending. Press a key to continue.\n");
    console.waitForKey();
    return exitCode;
}

int RunSteps(const std::optional<std::string>& argument, ds::DriverStore& store,
             const GrannetConsole& console) {
    console.out.Write("Grannet.exe /DXX\n");
    const InstallFolderArgument installFolder = ParseInstallFolder(argument);
    if (!installFolder.folder) {
        // The box the tool always showed here, then what is really wrong.
        std::fprintf(console.err, "%s\n%s\n", kNoFolderBoxText, installFolder.problem.c_str());
        return EndWithKey(console, kBadArgumentExitCode);
    }
    // ParseInstallFolder makes it end in '/', so adding "Drivers" below gives
    // "/opt/Corvantis/Drivers".
    const std::string& folder = *installFolder.folder;
    console.out.Write("Grannet.exe installdir is <" + folder + ">\n");
    console.out.Write("About to run uninstaller...\n");
    console.waitForKey();
    // This returns no result, so the next step runs even when the cleaner could not start.
    RunUninstaller(console, folder);
    manualUninstall(false, console.out);
    console.out.Write("uninstaller finished; press key to proceed with pre-install...\n");
    console.waitForKey();
    console.out.Write("pre-install proceeding\n");
    // A failed step ends the tool at once, without the last prompt.
    if (const DWORD error = PreInstall(console, store, folder + "Drivers"); error != 0)
        return ExitCodeOf(error);
    return EndWithKey(console, 0);
}

} // namespace

int RunGrannet(const std::optional<std::string>& argument, ds::DriverStore& store,
               const GrannetConsole& console) {
    const int exitCode = RunSteps(argument, store, console);
    // The last flush can itself fail, so it comes before the failure is looked up.
    console.out.Finish();
    const bool outputFailed = TellWriteFailure(console.out, kName, console.err);
    return exitCode == 0 && outputFailed ? kWriteFailedExitCode : exitCode;
}
