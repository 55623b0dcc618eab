/*
 * Turns a fault code and an address into one line of text. FormatSeText builds it in the caller's
 * buffer from a constant table and two append helpers, without allocating, which is what lets it
 * run in a signal handler. Both GetErrorMessage overloads go through it, the buffer one by way of
 * the string one.
 */
#include "KT_SETTINGS/document/CSeException.h"

#include <array>
#include <cstring>

namespace {

struct CodeName {
    std::uint32_t code;
    const char* name;
};

constexpr std::array<CodeName, 22> kCodeNames{{
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
}};

} // namespace

const char* SeExceptionName(std::uint32_t code) {
    for (const CodeName& entry : kCodeNames)
        if (entry.code == code)
            return entry.name;
    return nullptr;
}

namespace {

// Stops one byte short of the room, which keeps a place for the terminator. The caller's length
// carries on from call to call, so once the buffer is full, later calls add nothing.
void appendText(char* buffer, std::size_t& length, std::size_t room, const char* text) {
    while (*text != '\0' && length + 1 < room)
        buffer[length++] = *text++;
}

// At least the given number of hexadecimal digits, more where the value needs them, as "%.8x" gives.
void appendHex(char* buffer, std::size_t& length, std::size_t room, std::uint64_t value, int digits) {
    constexpr char kDigits[] = "0123456789abcdef";
    // Testing digits first keeps the shift below 64, where it would be undefined. A value of
    // 0x7f0012345678 widens the count from 8 to 12.
    while (digits < 16 && (value >> (4 * digits)) != 0)
        ++digits;
    for (int shift = 4 * (digits - 1); shift >= 0 && length + 1 < room; shift -= 4)
        buffer[length++] = kDigits[(value >> shift) & 0xF];
}

} // namespace

std::size_t FormatSeText(std::uint32_t code, std::uintptr_t address, char* buffer, std::size_t room) {
    // Without room there is no byte even for the terminator, so the buffer is left untouched.
    if (room == 0)
        return 0;
    std::size_t length = 0;
    if (const char* name = SeExceptionName(code)) {
        appendText(buffer, length, room, "Exception ");
        appendText(buffer, length, room, name);
        appendText(buffer, length, room, " (0x");
        appendHex(buffer, length, room, code, 8);
        appendText(buffer, length, room, ") at address 0x");
        appendHex(buffer, length, room, address, 8);
        appendText(buffer, length, room, ".");
    } else {
        appendText(buffer, length, room, "Unknown exception.");
    }
    buffer[length] = '\0';
    return length;
}

BOOL CSeException::GetErrorMessage(std::string& text, UINT* helpContext) const {
    if (helpContext)
        *helpContext = 0;
    char buffer[128];
    // The longest text, NONCONTINUABLE_EXCEPTION with a 16-digit address, is 78 characters, so 128
    // bytes hold it uncut. A longer name in the table must still fit.
    text.assign(buffer, FormatSeText(m_code, m_address, buffer, sizeof buffer));
    return SeExceptionName(m_code) ? TRUE : FALSE;
}

BOOL CSeException::GetErrorMessage(char* buffer, UINT size, UINT* helpContext) const {
    std::string text;
    const BOOL known = GetErrorMessage(text, helpContext);
    // Has to come before the next test, which writes buffer[0] when the text does not fit.
    if (size == 0)
        return FALSE;
    // The terminator needs a byte too: a text of 78 characters takes a size of at least 79.
    if (text.size() >= size) {
        buffer[0] = '\0';
        return FALSE;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return known;
}
