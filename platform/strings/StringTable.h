#pragma once
// The per-language string tables: UTF-8 text files of "id<TAB>text" lines
// that stand in for resource-only libraries. Ids run from 0 to 65535; texts
// use the escapes \n, \t and \\; lines starting with '#' and empty lines are
// comments. A table with any malformed line is refused as a whole, so a
// translator's slip never hides the texts after it.

#include "platform/WinTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct StringEntry {
    WORD id = 0;
    std::string text;
};

class StringTable {
public:
    static constexpr DWORD kMaxId = 0xFFFF;

    StringTable() = default;
    // Entries in ascending id order, each id once.
    StringTable(std::vector<StringEntry> entries, std::string filePath)
        : m_entries(std::move(entries)), m_filePath(std::move(filePath)) {}

    // The text of an id, or null when the table has none.
    [[nodiscard]] const std::string* find(DWORD id) const;
    [[nodiscard]] const std::vector<StringEntry>& entries() const { return m_entries; }
    // The file the table was read from; empty for a table parsed from text.
    [[nodiscard]] const std::string& filePath() const { return m_filePath; }

private:
    std::vector<StringEntry> m_entries;
    std::string m_filePath;
};

struct StringTableResult {
    std::optional<StringTable> table; // set on success only
    DWORD error = 0;                  // Win32 number: mapped from errno, ERROR_INVALID_DATA when malformed
    std::string reason;               // why it failed; names the line of a malformed table
};

// A leading byte-order mark and CR LF line ends are accepted.
[[nodiscard]] StringTableResult parseStringTable(std::string_view text, std::string filePath = {});
[[nodiscard]] StringTableResult loadStringTable(const std::string& path);

} // namespace platform
