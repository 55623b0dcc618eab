#include "tools/Grannet/GrannetRun.h"

#include "platform/fs/PathPolicy.h"
#include "platform/text/StringFormat.h"
#include "tools/DriverTools/DriverFileScan.h"
#include "tools/DriverTools/InstallFolderArgument.h"
#include "tools/Grannet/RunUninstaller.h"

namespace ds = platform::driverstore;

namespace {

constexpr const char* kInfFiles[] = {"ftdibus.inf", "ftdiport.inf"};
constexpr const char* kNoFolderBoxText = "Error creating or copying data.mdb";

void PrintMsg(const GrannetConsole& console, const std::string& text) {
    std::fprintf(console.out, "Msg = %s\n", text.c_str());
}

void PrintErrorCode(const GrannetConsole& console, DWORD code) {
    std::fprintf(console.out, "Error code = %u\n", code);
}

// An exit code has eight bits: a larger error must not read as success.
int ExitCodeOf(DWORD error) {
    return error <= 255 ? static_cast<int>(error) : 255;
}

// The Windows error of the first step that failed, 0 when both steps worked.
DWORD PreInstall(const GrannetConsole& console, ds::DriverStore& store, const std::string& driversFolder) {
    if (const DWORD error = store.AddToSourceList(ds::SRCLIST_SYSTEM, driversFolder); error != 0) {
        PrintMsg(console, "Couldn't add filepath to source list");
        PrintErrorCode(console, error);
        return error;
    }
    PrintMsg(console, platform::formatString("Added <%s> to source list", driversFolder.c_str()));
    for (const char* inf : kInfFiles) {
        const std::string path = platform::joinPath(driversFolder, inf);
        PrintMsg(console, path);
        if (const DWORD error = store.CopyOemInf(path, driversFolder, ds::SPOST_PATH, 0); error != 0) {
            PrintErrorCode(console, error);
            return error;
        }
        PrintMsg(console, "Copied OEM Inf file");
    }
    return 0;
}

int EndWithKey(const GrannetConsole& console, int exitCode) {
    std::fputs("Grannet ending. Press a key to continue.\n", console.out);
    console.waitForKey();
    return exitCode;
}

} // namespace

int RunGrannet(const std::optional<std::string>& argument, ds::DriverStore& store,
               const GrannetConsole& console) {
    std::fputs("Grannet.exe /DXX\n", console.out);
    const InstallFolderArgument installFolder = ParseInstallFolder(argument);
    if (!installFolder.folder) {
        // The box the tool always showed here, then what is really wrong.
        std::fprintf(console.err, "%s\n%s\n", kNoFolderBoxText, installFolder.problem.c_str());
        return EndWithKey(console, kBadArgumentExitCode);
    }
    const std::string& folder = *installFolder.folder;
    std::fprintf(console.out, "Grannet.exe installdir is <%s>\n", folder.c_str());
    std::fputs("About to run uninstaller...\n", console.out);
    console.waitForKey();
    RunUninstaller(console, folder);
    manualUninstall(false, console.out);
    std::fputs("uninstaller finished; press key to proceed with pre-install...\n", console.out);
    console.waitForKey();
    std::fputs("pre-install proceeding\n", console.out);
    // A failed step ends the tool at once, without the last prompt.
    if (const DWORD error = PreInstall(console, store, folder + "Drivers"); error != 0)
        return ExitCodeOf(error);
    return EndWithKey(console, 0);
}
