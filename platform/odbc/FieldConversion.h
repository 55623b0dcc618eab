#pragma once
// How each exchange kind crosses the driver: its C and SQL types, the size
// of its buffer, and the copies between buffer and member.

#include "platform/odbc/BoundField.h"

#include <sql.h>

#include <string_view>
#include <vector>

namespace platform::odbc {

struct DriverTypes {
    SQLSMALLINT cType;
    SQLSMALLINT sqlType;
};
[[nodiscard]] DriverTypes driverTypesOf(const BoundField& field);

// Bytes a buffer needs to receive the field whole (texts in UTF-8, four
// bytes a character at most, and a terminator); 0 for a long binary.
[[nodiscard]] std::size_t receiveBufferSize(const BoundField& field);

// The member's value as the driver takes it: texts cut to their length in
// characters, binaries to theirs in bytes.
[[nodiscard]] std::vector<char> valueToBuffer(const BoundField& field);

// Stores what the driver returned: length bytes of data (the byte count the
// driver reported, clamped to what the buffer holds). Texts keep at most
// their length less one character.
void bufferToMember(const BoundField& field, const char* data, std::size_t length);

// The value a NULL column reads as: the Int pseudo-null, else zero or empty.
void storeNull(const BoundField& field);

} // namespace platform::odbc
