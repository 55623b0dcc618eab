#pragma once
// A field of a fixed-layout stored record: where it starts and how wide it
// is. Texts are single-byte (Windows-1252), padded with zeros; a text that
// fills its field has no terminating zero, so every read stops at the width.

#include "platform/WinTypes.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

struct RecordField {
    std::string_view name;
    std::size_t offset;
    std::size_t width;

    [[nodiscard]] constexpr std::size_t end() const { return offset + width; }
};

// The bytes up to the first zero, at most the field's width.
[[nodiscard]] std::string FieldBytes(std::span<const BYTE> record, const RecordField& field);
// At most the field's width of the bytes, the rest of the field zero.
void PutFieldBytes(std::span<BYTE> record, const RecordField& field, std::string_view bytes);

// The same, converting between the windows' UTF-8 and the record's Windows-1252.
[[nodiscard]] std::string FieldText(std::span<const BYTE> record, const RecordField& field);
void PutFieldText(std::span<BYTE> record, const RecordField& field, std::string_view utf8);

// Four-byte little-endian numbers.
[[nodiscard]] DWORD FieldNumber(std::span<const BYTE> record, const RecordField& field);
void PutFieldNumber(std::span<BYTE> record, const RecordField& field, DWORD value);

void ZeroField(std::span<BYTE> record, const RecordField& field);
