#pragma once
// The recursive search of one folder for driver files, reporting every file
// it meets and deleting the matches unless it only reports.

#include "tools/DriverTools/ReportSink.h"

#include <cstdint>
#include <string>
#include <string_view>

struct ScanSettings {
    ReportSink& report;
    bool reportOnly;
    // The console flavour writes a time before 1900 as an empty text, the log
    // flavour as the time value 0.
    bool earlyDatesEmpty;
    // The scan never enters a folder on another filesystem, nor follows a link.
    std::uint64_t rootDevice;
};

// Handles every entry of the folder that matches the pattern (ignoring
// case), recursing into subfolders with the pattern "*". Without a content
// text a file matches by name (FtdiFileNames); with one, by a line that
// holds it. Returns the number of files handled, those of subfolders included.
int FindAndRemoveFiles(const ScanSettings& settings, const std::string& folder, const std::string& pattern,
                       std::string_view contentText);
