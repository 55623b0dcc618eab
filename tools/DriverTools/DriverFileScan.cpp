/*
 * Runs one scan of four places below the folder that windir names, for two entry points that
 * differ in the report lines around it and in the earlyDatesEmpty flag. ScanWindowsFolder checks
 * windir first, then gives FindAndRemoveFiles one target after another with the same settings.
 */
#include "tools/DriverTools/DriverFileScan.h"

#include "platform/fs/FindFiles.h"
#include "platform/fs/PathPolicy.h"
#include "platform/text/StringFormat.h"
#include "tools/DriverTools/FindAndRemoveFiles.h"
#include "tools/DriverTools/TimeStampText.h"

#include <cstdlib>
#include <ctime>

namespace {

struct ScanTarget {
    const char* folder; // below the Windows folder
    const char* pattern;
    const char* contentText; // empty: files match by name
};

// In inf the name oem*.inf does not tell whose file it is, so there the content has to show
// VID_0403.
constexpr ScanTarget kScanTargets[] = {
    {"system32", "ft*", ""},
    {"system32/Drivers", "ft*", ""},
    {"system32/DriverStore/FileRepository", "ft*", ""},
    {"inf", "oem*.inf", "VID_0403"},
};

const char* ModeText(bool reportOnly) {
    return reportOnly ? "Reporting only" : "*** REMOVING FILES ***";
}

std::string Now() {
    return FormatTimeStamp(std::time(nullptr));
}

// The root the scan may delete below: a full path, taken as it is.
void ScanWindowsFolder(ReportSink& report, bool reportOnly, bool earlyDatesEmpty, const char* name) {
    const char* windir = std::getenv("windir");
    if (!windir) {
        report.Write("Unable to obtain window directory from environment\n");
        return;
    }
    platform::FoundFile root;
    // A relative windir would depend on the current folder, and files are deleted below it, so
    // anything but the full path of an existing folder ends the scan here.
    if (!platform::isFullPath(windir) || !platform::statPath(windir, root) || !root.isFolder) {
        report.Write(platform::formatString(
            "%s: environment windir [%s] is no full path of a folder - nothing scanned\n", name, windir));
        return;
    }
    report.Write(platform::formatString("%s: environment windir is [%s]\n", name, windir));
    // The root's device goes along so that the search can refuse folders on another filesystem.
    const ScanSettings settings{report, reportOnly, earlyDatesEmpty, root.device};
    for (const ScanTarget& target : kScanTargets)
        FindAndRemoveFiles(settings, platform::joinPath(windir, target.folder), target.pattern,
                           target.contentText);
}

} // namespace

void FTFiles(bool reportOnly, ReportSink& report, const std::string& label) {
    constexpr const char* kName = "FTFiles";
    report.Write(platform::formatString("%s %s begin %s - %s\n", Now().c_str(), kName, label.c_str(),
                                        ModeText(reportOnly)));
    ScanWindowsFolder(report, reportOnly, false, kName);
    // Written even if windir was refused and nothing was scanned.
    report.Write(platform::formatString("%s: completed %s\n", kName, label.c_str()));
}

void manualUninstall(bool reportOnly, ReportSink& report) {
    constexpr const char* kName = "manualUninstall";
    report.Write(platform::formatString("%s %s - %s\n", Now().c_str(), kName, ModeText(reportOnly)));
    ScanWindowsFolder(report, reportOnly, true, kName);
}
