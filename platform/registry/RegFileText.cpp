/*
 * Turns the raw bytes of a .reg file into UTF-8 lines and checks the header. The byte-order mark
 * decides the format and the header must be the one of that format, so a version 5 header without
 * the mark is refused. The format is kept with the lines because text written as hex bytes is
 * decoded later by the same rules, through hexTextToUtf8.
 */
#include "platform/registry/RegFileText.h"

#include "platform/strings/Utf8Text.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <iterator>

namespace platform::registry {
namespace {

constexpr std::string_view kUtf16LeMark = "\xFF\xFE";

struct FormatHeader {
    RegFileFormat format;
    std::string_view header;
};

constexpr FormatHeader kHeaders[] = {
    {RegFileFormat::Regedit4, "REGEDIT4"},
    {RegFileFormat::Version5, "Windows Registry Editor Version 5.00"},
};

// Decodes up to the first unit that is no UTF-16; false when there is one.
bool utf16LeToUtf8(std::string_view bytes, std::string& text) {
    const auto unitAt = [bytes](size_t pos) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[pos]) |
                                     static_cast<unsigned char>(bytes[pos + 1]) << 8);
    };
    size_t pos = 0;
    // An odd length leaves one byte over, which the check of pos at the end reports as invalid.
    for (; pos + 1 < bytes.size(); pos += 2) {
        const char16_t unit = unitAt(pos);
        if (unit < 0xD800 || unit > 0xDFFF) {
            appendUtf8(text, unit);
            continue;
        }
        // Refuses a low surrogate with no high one before it, and a high one with no full unit
        // after it.
        if (unit > 0xDBFF || pos + 3 >= bytes.size())
            return false;
        const char16_t low = unitAt(pos + 2);
        if (low < 0xDC00 || low > 0xDFFF)
            return false;
        // The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        appendUtf8(text, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{low} - 0xDC00));
        pos += 2;
    }
    return pos == bytes.size();
}

// The suite writes REGEDIT4 files in UTF-8 and Windows writes them in its
// code page; a text in the second is almost never valid UTF-8.
std::string regedit4TextToUtf8(std::string_view bytes) {
    return isValidUtf8(bytes) ? std::string(bytes) : cp1252ToUtf8(bytes);
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (true) {
        // Even an empty text yields one line, which decodeRegFile relies on when it reads front().
        // "a\r\n" yields "a" and an empty last line.
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

std::string_view withoutTrailingBlanks(std::string_view line) {
    const size_t end = line.find_last_not_of(" \t");
    return line.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

} // namespace

bool decodeRegFile(std::string_view bytes, RegFileLines& text, RegFileProblem& problem) {
    std::string decoded;
    if (bytes.starts_with(kUtf16LeMark)) {
        text.format = RegFileFormat::Version5;
        if (!utf16LeToUtf8(bytes.substr(kUtf16LeMark.size()), decoded)) {
            problem = {static_cast<int>(std::count(decoded.begin(), decoded.end(), '\n')) + 1,
                       "the file is not valid UTF-16"};
            return false;
        }
    } else {
        text.format = RegFileFormat::Regedit4;
        decoded = regedit4TextToUtf8(bytes);
    }
    text.lines = splitLines(decoded);
    // Both formats have an entry, so the result is used without a check for the end; a new format
    // needs its header in the table.
    const auto* expected = std::find_if(std::begin(kHeaders), std::end(kHeaders),
                                        [&text](const FormatHeader& h) { return h.format == text.format; });
    if (withoutTrailingBlanks(text.lines.front()) != expected->header) {
        problem = {1, "the file does not begin with \"" + std::string(expected->header) + "\""};
        return false;
    }
    return true;
}

bool hexTextToUtf8(RegFileFormat format, std::span<const BYTE> bytes, std::string& text) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (format == RegFileFormat::Regedit4) {
        text = regedit4TextToUtf8(raw);
        return true;
    }
    // utf16LeToUtf8 appends, so earlier content has to go first.
    text.clear();
    return utf16LeToUtf8(raw, text);
}

} // namespace platform::registry
