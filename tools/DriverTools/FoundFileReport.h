#pragma once
// The report line of one file the scan meets, and its removal.

#include "platform/fs/FindFiles.h"
#include "tools/DriverTools/FindAndRemoveFiles.h"

#include <string>

// "%02d %-15s ver: ... Write/Access/Create: ...]" for the file's number.
[[nodiscard]] std::string FileReportLine(const ScanSettings& settings, int number, const std::string& path,
                                         const platform::FoundFile& file);

// The status of a matching file: reported, or made writable and deleted,
// with a line for the step that failed.
[[nodiscard]] std::string RemoveMatchingFile(const ScanSettings& settings, const std::string& path);
// The same for an INF's companion .pnf, whose failures write no line.
[[nodiscard]] std::string RemoveCompanionFile(const ScanSettings& settings, const std::string& path);
