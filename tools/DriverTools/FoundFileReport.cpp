/*
 * Builds the report line of one found file and carries out, or only announces, its deletion. The
 * line joins the version text, the attributes, the size in two halves and three times that are
 * converted first and formatted afterwards. The two removal functions return a status text and
 * touch the disk only when the settings are not report-only.
 */
#include "tools/DriverTools/FoundFileReport.h"

#include "platform/fs/FileAttributes.h"
#include "platform/text/StringFormat.h"
#include "tools/DriverTools/FileVersionText.h"
#include "tools/DriverTools/TimeStampText.h"

#include <array>
#include <ctime>

namespace {

constexpr const char* kWouldDelete = "** WOULD DELETE **";
constexpr const char* kDeleted = "** DELETED **";
constexpr const char* kDeleteFailed = "** DELETE FAILED **";
constexpr const char* kAttributesFailed = "** SetFileAttributes FAILED **";

// The flag is kept beside the value because 0 is also a real time and what a failed conversion
// leaves, so the value alone could not tell an early date.
struct ReportTime {
    std::time_t value = 0;
    bool beforeYear1900 = false;
};

// Each time goes to local time and back, as the report has always shown it;
// once a conversion fails, that time and the ones after it stay 0.
std::array<ReportTime, 3> ConvertFileTimes(const ScanSettings& settings, const platform::FileTimes& times) {
    // This order is that of the Write/Access/Create columns, which read the result by index.
    const std::array<std::int64_t, 3> fileTimes = {times.lastWrite, times.lastAccess, times.creation};
    std::array<ReportTime, 3> converted{};
    for (std::size_t i = 0; i < fileTimes.size(); ++i) {
        const std::time_t time = static_cast<std::time_t>(fileTimes[i]);
        std::tm local{};
        if (!localtime_r(&time, &local)) {
            settings.report.Write("Failed to convert file times\n");
            break;
        }
        // tm_year counts from 1900, so a file time in 1897 gives -3: the flag is set and the value
        // becomes 0.
        converted[i].beforeYear1900 = local.tm_year < 0;
        converted[i].value = converted[i].beforeYear1900 ? 0 : std::mktime(&local);
    }
    return converted;
}

std::string TimeText(const ScanSettings& settings, const ReportTime& time) {
    return time.beforeYear1900 && settings.earlyDatesEmpty ? std::string() : FormatTimeStamp(time.value);
}

} // namespace

std::string FileReportLine(const ScanSettings& settings, int number, const std::string& path,
                           const platform::FoundFile& file) {
    std::string version;
    // A link is reported as itself; what it points to is never read.
    if (!file.isLink)
        GetFileVersionString(path, version);
    const auto times = ConvertFileTimes(settings, file.times);
    // The size is split into 32-bit halves: 5368709120 bytes print as hi 1 and lo 1073741824.
    return platform::formatString(
        "%02d %-15s ver: %-15s [attr: 0x%08x hi/lo: %8u %8u Write/Access/Create: %s %s %s]", number,
        file.name.c_str(), version.c_str(), platform::attributesOf(file),
        static_cast<unsigned>(file.size >> 32), static_cast<unsigned>(file.size & 0xFFFFFFFFu),
        TimeText(settings, times[0]).c_str(), TimeText(settings, times[1]).c_str(),
        TimeText(settings, times[2]).c_str());
}

std::string RemoveMatchingFile(const ScanSettings& settings, const std::string& path) {
    if (settings.reportOnly)
        return kWouldDelete;
    // Deletion is tried only after this step has worked; otherwise the file stays in place.
    if (const DWORD error = platform::setFileAttributes(path, platform::FILE_ATTRIBUTE_NORMAL); error != 0) {
        settings.report.Write(
            platform::formatString("\nSetFileAttributes file failed code %u: %s\n", error, path.c_str()));
        return kAttributesFailed;
    }
    if (const DWORD error = platform::deleteFile(path); error != 0) {
        settings.report.Write(
            platform::formatString("\ndelete file failed code %u: %s\n", error, path.c_str()));
        return kDeleteFailed;
    }
    return kDeleted;
}

std::string RemoveCompanionFile(const ScanSettings& settings, const std::string& path) {
    if (settings.reportOnly)
        return kWouldDelete;
    (void)platform::setFileAttributes(path, platform::FILE_ATTRIBUTE_NORMAL);
    // Only the deletion decides the status, since a failed attribute change above is ignored.
    return platform::deleteFile(path) == 0 ? kDeleted : kDeleteFailed;
}
