/*
 * Classifies typed text, words system errors, defuses format characters, lays out hex dumps and
 * rounds decimals. Both dump functions share hexLines, which passes each byte through
 * PrintableOrDot for the text column, and turn a failed allocation into a last-error code instead
 * of an exception. The functions keep no state between calls apart from that code.
 */
#include "common/SmallHelpers.h"

#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

#include <cmath>
#include <cstdarg>
#include <cstring>
#include <new>

namespace {

constexpr const char* kDigits = "0123456789";
constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// The ASCII ones; the pound sign is looked for separately as it is two bytes in UTF-8.
constexpr const char* kPunctuation = ",.<>\\|?/:;@~#[{}]=+_\"$%^&*()";
constexpr const char* kPoundSign = "\u00A3";
constexpr DWORD NTE_FAIL = 0x80090020;
constexpr int kBytesPerLine = 16;
// A full line has 16 * 3 = 48 hex characters and one space before the text; a partial one is
// padded to 47 and gets two. Both put the text 49 characters after the offset.
constexpr size_t kPartialHexWidth = 47;

// Counts the bytes that are not UTF-8 continuation bytes, so the two-byte pound sign counts as one
// character.
size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

bool holdsAnyOf(const std::string& text, const char* set) {
    return text.find_first_of(set) != std::string::npos;
}

// A partial last line ends with lineEnd in any case, a full one only with crlfOnFull. A count of
// zero or less gives an empty string.
std::string hexLines(const BYTE* data, int count, const char* offsetFormat, const char* lineEnd,
                     bool crlfOnFull) {
    std::string out;
    for (int line = 0; line < count; line += kBytesPerLine) {
        const int onLine = std::min(kBytesPerLine, count - line);
        platform::appendFormat(out, offsetFormat, static_cast<unsigned>(line));
        std::string hex;
        for (int i = 0; i < onLine; ++i)
            platform::appendFormat(hex, "%.2x ", data[line + i]);
        std::string text;
        for (int i = 0; i < onLine; ++i)
            text += PrintableOrDot(static_cast<char>(data[line + i]));
        if (onLine == kBytesPerLine) {
            out += hex + " " + text;
            if (crlfOnFull)
                out += lineEnd;
        } else {
            hex.resize(std::max(hex.size(), kPartialHexWidth), ' ');
            out += hex + "  " + text + lineEnd;
        }
    }
    return out;
}

} // namespace

// The bits add up: "a1" gives 1 + 2 + 8 = 11, a lone pound sign gives 4, and empty text gives 0.
BYTE GetCharClasses(std::string text) {
    if (text.empty())
        return 0;
    BYTE classes = 0;
    if (characterCount(text) >= 2)
        classes |= CHARCLASS_LENGTH;
    if (holdsAnyOf(text, kDigits))
        classes |= CHARCLASS_DIGIT;
    if (holdsAnyOf(text, kPunctuation) || text.find(kPoundSign) != std::string::npos)
        classes |= CHARCLASS_PUNCTUATION;
    if (holdsAnyOf(text, kLetters))
        classes |= CHARCLASS_LETTER;
    return classes;
}

BOOL GetSystemErrorText(DWORD errorCode, std::string& text) {
    if (auto message = platform::errorText(errorCode)) {
        text = *message;
        return TRUE;
    }
    // The code is shown signed, so 0xFFFFFFFF reads as -1.
    text = platform::formatString("Unknown error: %d.", static_cast<int>(errorCode));
    return FALSE;
}

void TraceSystemError(DWORD errorCode) {
    std::string discarded;
    GetSystemErrorText(errorCode, discarded);
}

// Swaps one ASCII byte for another, so the length stays and multi-byte UTF-8 characters are
// untouched: "100%d" becomes "100.d" and returns 5.
int MakeFormatSafe(std::string& text) {
    for (char& c : text)
        if (c == '%' || c == '\\')
            c = '.';
    return static_cast<int>(text.size());
}

char PrintableOrDot(char c) {
    // Text is UTF-8 here: a byte on its own is printable only when it is printable ASCII.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F ? c : '.';
}

std::string HexDumpToString(const BYTE* data, int count) {
    try {
        // A dump of exactly 16 bytes is a single line without a line end; with 17 bytes both lines
        // have one.
        return hexLines(data, count, "0x%.8x     ", "\r\n", count > kBytesPerLine);
    } catch (const std::bad_alloc&) {
        platform::setLastError(NTE_FAIL);
        return {};
    }
}

void TraceHexDump(const char* titleFormat, const BYTE* data, int count, ...) {
    try {
        va_list args;
        va_start(args, count);
        std::string title = platform::formatStringV(titleFormat, args);
        va_end(args);
        std::string lines = hexLines(data, count, "0x%.8x\t", "\n", true);
        MakeFormatSafe(title);
        MakeFormatSafe(lines);
    } catch (const std::bad_alloc&) {
        platform::setLastError(NTE_FAIL);
    }
}

// RoundTo(2.5, 0) gives 3 and RoundTo(-2.5, 0) gives -2. Negative decimals round to tens, hundreds
// and so on.
double RoundTo(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::floor(x * scale + 0.5) / scale;
}
