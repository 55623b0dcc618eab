// Error texts, hex dumps, printable characters, line ends, version and host name.

#include "Varlok/CUtilities.h"

#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"
#include "platform/version/FileVersion.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Paths of this length or longer are not looked up; GetVersionString then falls back to the
// module's own file.
constexpr size_t kMaxVersionPath = 260;
constexpr size_t kHostNameBuffer = 200;
// A physical NetBIOS name: the first label of the host name, upper case, at most 15 characters.
constexpr size_t kNetBiosNameLength = 15;
// Six characters for "Time: ", ten for the date, one blank and eight for the time.
constexpr size_t kIpLogStampLength = 25; // "Time: 04/12/2007 14:11:16"

// The gaps leave out round and square brackets, braces, the bar and the tilde, so these ASCII
// characters count as unprintable and appear as a dot in a dump. Backslash (92) and caret (94) are
// kept.
bool isPrintable(unsigned char c) {
    return (c >= 32 && c <= 39) || (c >= 42 && c <= 90) || c == 92 || (c >= 94 && c <= 122);
}

// Bytes from 128 up count as control characters too, so StripIPLog trims non-ASCII bytes at the
// ends along with line ends.
bool isControl(unsigned char c) {
    return c < 32 || c >= 128;
}

} // namespace

// Fills out in both cases; the result only tells whether the system had a text for the code. The
// context must not point into out, which is emptied before the context is read.
bool CUtilities::GetSystemErrorDescription(const char* context, DWORD code, std::string& out) {
    out.clear();
    bool found = false;
    if (auto text = platform::errorText(code)) {
        // Trailing blanks and line ends go, so that the closing bracket follows the text directly.
        // strchr also matches the terminator of its set, so a trailing null character is removed
        // as well.
        while (!text->empty() && std::strchr("\t\n\r ", text->back()))
            text->pop_back();
        out = platform::formatString("%s: code [%u] [%s]", context, code, text->c_str());
        found = true;
    } else {
        out = platform::formatString("%s: FormatMessage error: %u for original error %u", context,
                                     static_cast<unsigned>(platform::ERROR_MR_MID_NOT_FOUND), code);
    }
    platform::appendFormat(out, "\n\n%s", "CUtilities::GetErrorDescription");
    return found;
}

char CUtilities::nonprintMapChar(char c) {
    return isPrintable(static_cast<unsigned char>(c)) ? c : '.';
}

// Reads exactly one byte, so the pointer must not be null. 0x41 gives "0x41 (A)", while 0x28, an
// opening parenthesis, gives just "0x28".
void CUtilities::bytep2string(std::string& out, const BYTE* byte) {
    out = isPrintable(*byte) ? platform::formatString("0x%02x (%c)", *byte, *byte)
                             : platform::formatString("0x%02x", *byte);
}

// Replaces out with a title line followed by the dump. The opening brace is written only after
// both early exits, so a text without bytes has no braces and no line end. The count is tested
// first: a null pointer with a count of zero is reported as a zero count.
void CUtilities::HexDump(const char* title, const void* data, int count, std::string& out, int offsetDigits,
                         int bytesPerLine, bool header) {
    out = platform::formatString("HexDump: %s, %d byte%s at %p", title, count, count > 1 ? "s" : "", data);
    if (count <= 0) {
        out += " - bytecount is zero";
        return;
    }
    if (data == nullptr) {
        out += " - data pointer is null";
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A width of zero or less would keep the line loop from advancing, so it becomes 16.
    const auto perLine = static_cast<size_t>(bytesPerLine > 0 ? bytesPerLine : 16);
    const auto total = static_cast<size_t>(count);
    // Each line: offset, two blanks, three characters and one printable per byte.
    out.reserve(out.size() + (total / perLine + 2) * (static_cast<size_t>(offsetDigits) + 4 + perLine * 4));
    out += " {";

    if (header) {
        out += "\nOffset";
        // "Offset" takes six columns and each row starts with offsetDigits + 2. With 8 digits, 4
        // blanks after the word reach column 10. With 4 digits the word leaves no room for a gap,
        // so the column numbers go on a line of their own, behind 6 blanks.
        if (offsetDigits < 6)
            out.append("\n").append(static_cast<size_t>(offsetDigits + 2), ' ');
        else
            out.append(static_cast<size_t>(offsetDigits - 4), ' ');
        for (size_t column = 0; column < perLine; ++column)
            platform::appendFormat(out, "%02x ", static_cast<unsigned>(column));
        out += " printed";
    }

    static constexpr char kHex[] = "0123456789abcdef";
    // Here line is the byte offset at which the row starts, not a row number, and it is printed as
    // such.
    for (size_t line = 0; line < total; line += perLine) {
        // The last row may be short: 20 bytes at 16 per line leave 4 for the second row.
        const size_t onLine = std::min(perLine, total - line);
        platform::appendFormat(out, "\n%0*zx  ", offsetDigits, line);
        for (size_t i = 0; i < onLine; ++i) {
            const unsigned char b = bytes[line + i];
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
            out += ' ';
        }
        out += ' ';
        // Stands in for the missing bytes at three characters each, so the printed column lines up
        // on a short row too.
        out.append(3 * (perLine - onLine), ' ');
        for (size_t i = 0; i < onLine; ++i)
            out += nonprintMapChar(static_cast<char>(bytes[line + i]));
    }
    out += " }\n";
}

// Text that already has CRLF line ends comes out unchanged, so a second call does no harm.
// "a\r\r\nb\n" becomes "a\r\nb\r\n"; a carriage return with no line feed after it stays.
void CUtilities::ConvertLF2CRLF(std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') {
            // Any run of carriage returns before a line feed collapses into one.
            while (!out.empty() && out.back() == '\r')
                out.pop_back();
            out += '\r';
        }
        out += c;
    }
    text = std::move(out);
}

// Keeps what follows the first time stamp and drops everything up to it. Text without a stamp is
// copied whole. If fewer than two characters remain, out keeps what it held before the call.
void CUtilities::StripIPLog(const std::string& text, std::string& out) {
    const size_t stamp = text.find("Time:");
    if (stamp == std::string::npos) {
        out = text;
        return;
    }
    // The stamp is taken to have its full fixed length. In text cut off early, begin can land past
    // the end, which the loop conditions allow for.
    size_t begin = stamp + kIpLogStampLength;
    while (begin < text.size() && isControl(static_cast<unsigned char>(text[begin])))
        ++begin;
    ++begin; // the separator after the stamp
    size_t end = text.size();
    while (end > begin && isControl(static_cast<unsigned char>(text[end - 1])))
        --end;
    // The order matters: begin may be greater than end, and the unsigned difference would then
    // wrap to a huge value.
    if (begin < end && end - begin >= 2)
        out = text.substr(begin, end - begin);
}

// Logs the byte values 0x00 to 0x7f in four layouts. Four and eight offset digits exercise both
// forms of the header.
void CUtilities::testHexDump() {
    unsigned char bytes[256];
    for (int i = 0; i < 256; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    struct Layout {
        const char* title;
        int offsetDigits;
        int bytesPerLine;
    };
    constexpr Layout kLayouts[] = {
        {"Test Hex Dump 4/32", 4, 32},
        {"Test Hex Dump 8/32", 8, 32},
        {"Test Hex Dump 4/16", 4, 16},
        {"Test Hex Dump 8/16", 8, 16},
    };
    std::string all;
    for (const Layout& layout : kLayouts) {
        std::string dump;
        // HexDump overwrites its output, so each dump gets a string of its own and is then
        // appended.
        HexDump(layout.title, bytes, 128, dump, layout.offsetDigits, layout.bytesPerLine, true);
        all += dump;
    }
    WriteToLog(all, true);
}

// A null or overlong path selects the running module instead. Failed lookups come back as
// bracketed text in place of a version, so a caller must not assume four numbers.
std::string CUtilities::GetVersionString(const char* file) {
    std::string path;
    if (file != nullptr && std::strlen(file) < kMaxVersionPath)
        path = file;
    else
        GetModuleFileNameA(path);
    if (path.empty())
        return {};
    const platform::FileVersionLookup lookup = platform::readFileVersion(path);
    switch (lookup.status) {
    case platform::FileVersionStatus::NoVersionInfo:
        return "[no versioninfo - GetFileVersionInfoSize failed]";
    case platform::FileVersionStatus::Unreadable:
        return "[no versioninfo - GetFileVersionInfo failed]";
    case platform::FileVersionStatus::Read:
        break;
    }
    const platform::FileVersion& v = lookup.version;
    return platform::formatString("%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
}

// Returns the short upper-case name, or an error text if the system call fails; the two can be
// told apart only by their content.
std::string CUtilities::GetHostName() {
    char buffer[kHostNameBuffer] = {};
    // The last byte of the zeroed buffer is held back, so the name stays terminated even if it is
    // truncated.
    if (gethostname(buffer, sizeof buffer - 1) != 0) {
        // errno is read before any other call can change it.
        const DWORD code = platform::errorFromErrno(errno);
        const std::string context =
            platform::formatString("%s: GetComputerNameEx failed", "CUtilities::GetHostName");
        std::string description;
        if (GetSystemErrorDescription(context.c_str(), code, description))
            return platform::formatString("%s: %s", context.c_str(), description.c_str());
        return platform::formatString("%s: GetComputerNameEx failed, gle: %d %s", context.c_str(),
                                      static_cast<int>(code), description.c_str());
    }
    // Without a dot strcspn gives the whole length. "build-server-01-east.lan" is cut at the dot,
    // then to 15 characters, and ends up as "BUILD-SERVER-01".
    std::string name(buffer, std::min(std::strcspn(buffer, "."), kNetBiosNameLength));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}
