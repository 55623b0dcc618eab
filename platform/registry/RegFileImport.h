#pragma once
// Imports a .reg file into the registry store, in process, in place of the
// registry editor: REGEDIT4 (UTF-8, or Windows-1252 where it is not valid
// UTF-8) and version 5 (UTF-16LE) files.
// The whole file is read before anything is written, and the writes below
// each root land together or not at all.

#include "platform/WinTypes.h"

#include <string>
#include <string_view>

namespace platform::registry {

struct RegImportResult {
    // ERROR_SUCCESS, ERROR_INVALID_DATA for a fault in the file, else the
    // error of the file read or of the write that failed.
    LONG status = 0;
    // Line of the entry at fault; 0 when no line is.
    int line = 0;
    std::string message;

    [[nodiscard]] bool ok() const { return status == 0; }
};

[[nodiscard]] RegImportResult importRegFile(const std::string& path);
// The bytes of a file already read.
[[nodiscard]] RegImportResult importRegData(std::string_view bytes);

} // namespace platform::registry
