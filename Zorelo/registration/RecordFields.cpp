/*
 * Reads and writes one field of a record held as raw bytes. Each function cuts the field's bytes
 * out through bytesOf, and the text pair converts the character set on top of the byte pair. A
 * field must lie inside the record it is used with, as subspan requires.
 */
#include "Zorelo/registration/RecordFields.h"

#include "platform/text/Cp1252.h"

#include <algorithm>

namespace {

std::span<const BYTE> bytesOf(std::span<const BYTE> record, const RecordField& field) {
    return record.subspan(field.offset, field.width);
}

std::span<BYTE> bytesOf(std::span<BYTE> record, const RecordField& field) {
    return record.subspan(field.offset, field.width);
}

} // namespace

std::string FieldBytes(std::span<const BYTE> record, const RecordField& field) {
    const auto bytes = bytesOf(record, field);
    const auto end = std::find(bytes.begin(), bytes.end(), BYTE{0});
    return std::string(bytes.begin(), end);
}

void PutFieldBytes(std::span<BYTE> record, const RecordField& field, std::string_view text) {
    const auto bytes = bytesOf(record, field);
    // Zeros first, so that a shorter text leaves no tail of a longer one stored before it.
    std::fill(bytes.begin(), bytes.end(), BYTE{0});
    std::copy_n(text.begin(), std::min(text.size(), bytes.size()), bytes.begin());
}

std::string FieldText(std::span<const BYTE> record, const RecordField& field) {
    return platform::cp1252ToUtf8(FieldBytes(record, field));
}

void PutFieldText(std::span<BYTE> record, const RecordField& field, std::string_view utf8) {
    // Converting before the cut makes the width count Windows-1252 bytes, so no UTF-8 sequence is
    // split.
    PutFieldBytes(record, field, platform::utf8ToCp1252(utf8));
}

DWORD FieldNumber(std::span<const BYTE> record, const RecordField& field) {
    const auto bytes = bytesOf(record, field);
    DWORD value = 0;
    // From the last byte down: 01 02 00 00 gives 0x201, which is 513.
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

void PutFieldNumber(std::span<BYTE> record, const RecordField& field, DWORD value) {
    for (BYTE& byte : bytesOf(record, field)) {
        // A one-byte field keeps the low byte only.
        byte = static_cast<BYTE>(value);
        value >>= 8;
    }
}

void ZeroField(std::span<BYTE> record, const RecordField& field) {
    const auto bytes = bytesOf(record, field);
    std::fill(bytes.begin(), bytes.end(), BYTE{0});
}
