#pragma once
// The two text forms of .reg files: REGEDIT4 in UTF-8 where it is valid
// UTF-8, else in Windows-1252 bytes, and version 5 in UTF-16LE behind a
// byte-order mark. Both become UTF-8 lines.

#include "platform/WinTypes.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

enum class RegFileFormat { Regedit4, Version5 };

struct RegFileProblem {
    int line = 0;
    std::string message;
};

struct RegFileLines {
    RegFileFormat format = RegFileFormat::Regedit4;
    // UTF-8, without their line ends; the header is the first.
    std::vector<std::string> lines;
};

// Decodes the file and checks its header line.
[[nodiscard]] bool decodeRegFile(std::string_view bytes, RegFileLines& text, RegFileProblem& problem);

// Data of a text type written as hex bytes is in the file's own encoding;
// false when the bytes are no such text.
[[nodiscard]] bool hexTextToUtf8(RegFileFormat format, std::span<const BYTE> bytes, std::string& text);

} // namespace platform::registry
