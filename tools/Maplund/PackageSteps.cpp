/*
 * Uninstalls and installs the two driver packages through the driver store and logs each call's
 * result. The two loops walk the same list of INF names, join each to the drivers folder and hand
 * it to the function for one package. A failing package does not stop the loop, so the other one
 * is still tried. Only a failed source registration ends the install early.
 */
#include "tools/Maplund/PackageSteps.h"

#include "platform/fs/PathPolicy.h"
#include "platform/text/StringFormat.h"
#include "tools/Maplund/DifxResultText.h"

namespace ds = platform::driverstore;

namespace {

// Both loops take this order, so the port package is handled before the bus package each time.
constexpr const char* kPackageInfs[] = {"ftdiport.inf", "ftdibus.inf"};

// A code of 5 without a reboot gives "Uninstall result: 5 0x5 needReboot: no ERROR_ACCESS_DENIED:
// ..." on one line.
std::string ResultLine(const char* what, DWORD code, bool needReboot) {
    return platform::formatString("%s result: %u 0x%x needReboot: %s %s\n", what, code, code,
                                  needReboot ? "yes" : "no", DescribeDifxResult(code).c_str());
}

} // namespace

void UninstallOne(ds::DriverStore& store, ReportSink& log, const std::string& infPath) {
    log.Write(platform::formatString("Uninstalling: %s\n", infPath.c_str()));
    // Starts as false so that the logged answer is defined even if the call leaves it alone.
    bool needReboot = false;
    const DWORD code = store.UninstallPackage(
        infPath, ds::DRIVER_PACKAGE_FORCE | ds::DRIVER_PACKAGE_DELETE_FILES, needReboot);
    log.Write(ResultLine("Uninstall", code, needReboot));
}

void UninstallDriverPackages(ds::DriverStore& store, ReportSink& log, const std::string& driversFolder) {
    for (const char* inf : kPackageInfs)
        UninstallOne(store, log, platform::joinPath(driversFolder, inf));
}

void InstallOne(ds::DriverStore& store, ReportSink& log, const std::string& infPath,
                const std::string& driversFolder) {
    log.Write(platform::formatString("Installing: %s\n", infPath.c_str()));
    bool needReboot = false;
    const DWORD code =
        store.InstallPackage(infPath, ds::DRIVER_PACKAGE_FORCE | ds::DRIVER_PACKAGE_LEGACY_MODE, needReboot);
    log.Write(ResultLine("Install", code, needReboot));
    // Puts the install result in the file before the copy of the INF starts.
    log.Flush();
    // Tried whatever the install returned, and its own error is logged without changing anything
    // for the caller.
    if (const DWORD error = store.CopyOemInf(infPath, driversFolder, ds::SPOST_PATH, 0); error == 0)
        log.Write(platform::formatString("%s: Copied OEM Inf file %s\n", "InstallOne", infPath.c_str()));
    else
        log.Write(platform::formatString("%s: %u 0x%x Couldn't copy OEM Inf file %s\n", "InstallOne", error,
                                         error, infPath.c_str()));
}

void testInstall(ds::DriverStore& store, ReportSink& log, const std::string& driversFolder) {
    constexpr const char* kName = "testInstall";
    // Must come before the packages: the folder is registered once for both of them.
    if (const DWORD error = store.AddToSourceList(ds::SRCLIST_SYSTEM, driversFolder); error != 0) {
        log.Write(platform::formatString("%s: %u 0x%x Couldn't add filepath to source list\n", kName, error,
                                         error));
        return;
    }
    log.Write(platform::formatString("%s: Added <%s> to source list\n", kName, driversFolder.c_str()));
    for (const char* inf : kPackageInfs)
        InstallOne(store, log, platform::joinPath(driversFolder, inf), driversFolder);
}
