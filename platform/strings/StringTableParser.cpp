/*
 * Parses string table text into entries sorted by id, and looks texts up in the result.
 * parseStringTable takes one line at a time; parseLine splits it, and the first problem found ends
 * the parse with the line's number and no table. Repeated ids are refused on the way and the
 * entries sorted at the end, which gives find the order its binary search needs.
 */
#include "platform/errors/Win32Errors.h"
#include "platform/strings/StringTable.h"
#include "platform/strings/Utf8Text.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Unescape {
    char escaped;
    char meaning;
};
constexpr Unescape kEscapes[] = {{'n', '\n'}, {'t', '\t'}, {'\\', '\\'}};

// Why a line could not be read, or nothing when it was.
using LineProblem = std::optional<std::string>;

// Only the first character counts: a line of spaces, or a '#' after a space, is parsed as an entry
// and refused if it has no tab.
bool isComment(std::string_view line) {
    return line.empty() || line.front() == '#';
}

// The whole field must be decimal digits. "12x" fails because parsing stops before its end,
// "70000" because it exceeds kMaxId, while "007" is accepted as 7.
std::optional<WORD> parseId(std::string_view field) {
    DWORD value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc{} || end != field.data() + field.size() ||
        value > StringTable::kMaxId)
        return std::nullopt;
    return static_cast<WORD>(value);
}

// Working byte by byte is enough, since every byte of a multi-byte UTF-8 character is 0x80 or
// above and cannot be mistaken for a backslash.
LineProblem unescapeText(std::string_view field, std::string& text) {
    text.clear();
    for (std::size_t pos = 0; pos < field.size(); ++pos) {
        if (field[pos] != '\\') {
            text += field[pos];
            continue;
        }
        // Steps onto the character after the backslash; the loop's own increment then passes it,
        // so in \\n the second backslash is used up and the n stays a plain letter.
        if (++pos == field.size())
            return "a backslash ends the text";
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [&](const Unescape& e) { return e.escaped == field[pos]; });
        if (escape == std::end(kEscapes))
            return formatString("unknown escape \\%c", field[pos]);
        text += escape->meaning;
    }
    if (!isValidUtf8(text))
        return "the text is not valid UTF-8";
    return std::nullopt;
}

LineProblem parseLine(std::string_view line, StringEntry& entry) {
    // Only the first tab separates. Later tabs belong to the text, and a line that ends right
    // after its tab gives an empty text.
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos)
        return "no tab between the id and the text";
    const auto id = parseId(line.substr(0, tab));
    if (!id)
        return "the id is not a number from 0 to 65535";
    entry.id = *id;
    return unescapeText(line.substr(tab + 1), entry.text);
}

StringTableResult malformed(std::size_t lineNumber, const std::string& problem) {
    return {std::nullopt, ERROR_INVALID_DATA, formatString("line %zu: %s", lineNumber, problem.c_str())};
}

} // namespace

const std::string* StringTable::find(DWORD id) const {
    // Finds the first entry whose id is not below the wanted one, which may be a larger id, hence
    // the comparison afterwards. The pointer returned refers into the table's own entries.
    const auto it =
        std::lower_bound(m_entries.begin(), m_entries.end(), id,
                         [](const StringEntry& entry, DWORD wanted) { return entry.id < wanted; });
    return it != m_entries.end() && it->id == id ? &it->text : nullptr;
}

StringTableResult parseStringTable(std::string_view text, std::string filePath) {
    // Left in place, the mark would become part of the first line and spoil its id or hide its
    // '#'.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    std::vector<StringEntry> entries;
    // The line each id was given on, 0 while it has none.
    std::vector<std::uint32_t> lineOfId(StringTable::kMaxId + 1, 0);
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        // Without a final line feed, find gives npos and the minimum is the text's end; start then
        // lies past the end and the loop stops. A final line feed adds no extra empty line.
        const auto end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before comments are skipped, so that messages give the line's place in the file.
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (isComment(line))
            continue;
        StringEntry entry;
        if (const LineProblem problem = parseLine(line, entry))
            return malformed(lineNumber, *problem);
        // There is a slot for every WORD value, so the index is always in range. Lines count from
        // 1, which leaves 0 free to mean unused.
        if (const auto earlier = lineOfId[entry.id])
            return malformed(lineNumber,
                             formatString("id %u is already given on line %u", unsigned{entry.id}, earlier));
        lineOfId[entry.id] = static_cast<std::uint32_t>(lineNumber);
        entries.push_back(std::move(entry));
    }
    // Ids are unique by now, so the order is fully determined.
    std::sort(entries.begin(), entries.end(),
              [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    return {StringTable(std::move(entries), std::move(filePath)), ERROR_SUCCESS, {}};
}

} // namespace platform
