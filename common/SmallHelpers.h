#pragma once
// Small stateless helpers shared by the programs: character classes of typed
// text, error texts, format-safe text, hex dumps and decimal rounding.

#include "platform/WinTypes.h"

#include <string>

// Bits of GetCharClasses.
enum CharClass : BYTE {
    CHARCLASS_LENGTH = 1,      // two or more characters
    CHARCLASS_DIGIT = 2,       // a digit
    CHARCLASS_PUNCTUATION = 4, // one of the punctuation characters
    CHARCLASS_LETTER = 8,      // an ASCII letter
};
[[nodiscard]] BYTE GetCharClasses(std::string text);

// The system's text for an error code; "Unknown error: %d." and FALSE when it has none.
BOOL GetSystemErrorText(DWORD errorCode, std::string& text);
void TraceSystemError(DWORD errorCode);
// Replaces every '%' and '\' by '.'; returns the length.
int MakeFormatSafe(std::string& text);
[[nodiscard]] char PrintableOrDot(char c);

[[nodiscard]] std::string HexDumpToString(const BYTE* data, int count);
void TraceHexDump(const char* titleFormat, const BYTE* data, int count, ...);

// floor(x * 10^decimals + 0.5) / 10^decimals: halves go up, also below zero.
[[nodiscard]] double RoundTo(double x, int decimals);
