/*
 * Walks a folder and its subfolders, decides for each file by name or by content whether it
 * belongs to the driver, and reports what was done with it. FindAndRemoveFiles and SearchFolder
 * call each other, so MayEnter is asked at each level before anything is listed. HandleFile builds
 * the report line, has a matching file removed and writes the outcome.
 */
#include "tools/DriverTools/FindAndRemoveFiles.h"

#include "platform/fs/FindFiles.h"
#include "platform/fs/PathPolicy.h"
#include "platform/text/StringFormat.h"
#include "tools/DriverTools/FoundFileReport.h"
#include "tools/DriverTools/FtdiFileNames.h"
#include "tools/DriverTools/InfContentMatch.h"

namespace {

constexpr const char* kName = "FindAndRemoveFiles";
constexpr int kStatusWidth = 30;
// Ignores case and describes links as themselves; following them would leave isLink unset and let
// the search leave the tree.
const platform::FindOptions kWindowsSearch{platform::NameCase::ignored, false};

void WriteStatusLine(const ScanSettings& settings, const char* status, const std::string& text,
                     const char* gap = " ") {
    // The status is padded to 30 characters; a longer one is not cut.
    settings.report.Write(
        platform::formatString("%s: %-*s%s%s\n", kName, kStatusWidth, status, gap, text.c_str()));
}

// A folder below the root that is a link or lies on another filesystem is never searched.
bool MayEnter(const ScanSettings& settings, const std::string& folder) {
    platform::FoundFile info;
    if (!platform::statPath(folder, info, kWindowsSearch))
        return true; // the search itself reports what is wrong with it
    return !info.isLink && info.device == settings.rootDevice;
}

// The companion as the folder spells it, since names are compared ignoring case.
std::string CompanionPath(const std::string& folder, const std::string& name) {
    const std::string path = platform::joinPath(folder, name);
    const platform::FindResult found = platform::findFiles(path, kWindowsSearch);
    return found.matches.empty() ? path : platform::joinPath(folder, found.matches.front().name);
}

void HandleFile(const ScanSettings& settings, const std::string& folder, const platform::FoundFile& file,
                int number, std::string_view contentText) {
    const std::string path = platform::joinPath(folder, file.name);
    // Built before the removal, while the file is still there to be described.
    std::string line = FileReportLine(settings, number, path, file);
    bool matches = false;
    std::optional<std::string> companion;
    if (contentText.empty()) {
        matches = IsFtdiFileName(file.name);
    } else if (const auto match = FindContentLine(path, contentText)) {
        matches = true;
        // The INF file is removed even when its name gives no companion; only the second removal
        // is left out.
        if (const auto pnf = CompanionPnfName(file.name))
            companion = CompanionPath(folder, *pnf);
        else
            settings.report.Write("Failed to get OEMInf file number\n");
        line += "\n" + match->firstLine + "\n" + match->matchingLine;
    }
    if (!matches) {
        WriteStatusLine(settings, "ignoring", line);
        return;
    }
    const std::string status = RemoveMatchingFile(settings, path);
    WriteStatusLine(settings, status.c_str(), line);
    if (companion)
        WriteStatusLine(settings, RemoveCompanionFile(settings, *companion).c_str(), *companion, "    ");
}

int SearchFolder(const ScanSettings& settings, const std::string& folder, const std::string& pattern,
                 std::string_view contentText) {
    const platform::FindResult found =
        platform::findFiles(platform::joinPath(folder, pattern), kWindowsSearch);
    if (found.matches.empty()) {
        settings.report.Write(
            platform::formatString("No files %s found in %s\n", pattern.c_str(), folder.c_str()));
        return 0;
    }
    int count = 0;
    for (const platform::FoundFile& entry : found.matches) {
        // A folder is entered only if its name fits the pattern. Below it the pattern widens to
        // "*", so there IsFtdiFileName or the content alone decides.
        if (entry.isFolder) {
            // Entering "." would recurse without end, and ".." would climb out of the folder.
            if (entry.name != "." && entry.name != "..")
                count +=
                    FindAndRemoveFiles(settings, platform::joinPath(folder, entry.name), "*", contentText);
            continue;
        }
        // The number counts on past the files of subfolders, ignored ones too: after one file and
        // a subfolder of three, the next is 5.
        HandleFile(settings, folder, entry, count + 1, contentText);
        ++count;
    }
    // When the listing broke off, the entries it did give have been handled above.
    settings.report.Write(found.brokenOffError != 0 ? "Couldn't find next file.\n"
                                                    : "No files - Search completed.\n");
    return count;
}

} // namespace

int FindAndRemoveFiles(const ScanSettings& settings, const std::string& folder, const std::string& pattern,
                       std::string_view contentText) {
    settings.report.Write(
        platform::formatString("%s: folder: %s files: %s {\n", kName, folder.c_str(), pattern.c_str()));
    int count = 0;
    if (MayEnter(settings, folder))
        count = SearchFolder(settings, folder, pattern, contentText);
    else
        settings.report.Write(platform::formatString(
            "%s: folder %s is a link or on another filesystem - not searched\n", kName, folder.c_str()));
    // Written on both paths, so that each opening brace in the report gets its closing one.
    settings.report.Write(
        platform::formatString("%s: folder: %s files: %s exit }\n", kName, folder.c_str(), pattern.c_str()));
    return count;
}
