#pragma once
// Telling the vendor's INF copies in the INF store by their content.

#include <optional>
#include <string>
#include <string_view>

struct InfContentMatch {
    std::string firstLine;    // the first line that is not empty
    std::string matchingLine; // the first line that holds the text
};

// Reads the file as text, line by line; nothing when no line holds the text
// (exact case) or the file cannot be read. A link is never followed.
[[nodiscard]] std::optional<InfContentMatch> FindContentLine(const std::string& path, std::string_view text);

// The name of an INF copy's precompiled companion: "oem12.inf" gives
// "oem12.pnf". Nothing for a name without a '.'.
[[nodiscard]] std::optional<std::string> CompanionPnfName(const std::string& infName);
