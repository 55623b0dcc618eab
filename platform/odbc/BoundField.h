#pragma once
// What a recordset hands the ODBC layer for each parameter and column: the
// exchange kind, its length, its direction and where the member lives. The
// layer converts between these members and the driver's buffers.

#include "platform/WinTypes.h"

#include <array>
#include <ctime>
#include <string>
#include <vector>

namespace platform::odbc {

// Exchange kinds and the member type each binds.
enum class FieldKind {
    Long,       // LONG
    Int,        // int
    Byte,       // BYTE
    Bool,       // BOOL
    Single,     // float
    Double,     // double
    Date,       // std::time_t, whole seconds of local time
    Text,       // std::string (UTF-8), at most maxLength characters with the terminator
    CharBuffer, // CharBuffer: one character, exchanged as a text of length 2
    Binary,     // std::vector<BYTE>, at most maxLength bytes
    LongBinary, // std::vector<BYTE>, any length
};

// One character (up to four bytes of UTF-8) and its terminator.
using CharBuffer = std::array<char, 5>;

enum class Direction {
    Column, // a result column, bound by position
    In,
    Out,
    InOut,
};

// The SQL type a text is declared with.
enum class TextType { Varchar, Char };

// An Int column that is NULL reads as this value.
inline constexpr int kIntPseudoNull = 32484;

struct BoundField {
    const char* name; // "[@SerialNumber]", "[ID_Country]"
    FieldKind kind;
    int maxLength; // Text, CharBuffer and Binary; 0 otherwise
    Direction direction;
    TextType textType;
    void* member; // of the type the kind names
};

} // namespace platform::odbc
