/*
 * Reads a unit's registration record from the registry, or builds a placeholder in the same
 * layout. Both work on the fixed 720-byte array through the offsets in registration_record, with
 * numbers stored as little-endian 32-bit values.
 */
#include "Zorelo/server/RegistrationRecord.h"

#include "Varlok/CRegKey.h"
#include "Zorelo/device/LittleEndian.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kPlaceholderText = "NL Unit";
constexpr std::string_view kPlaceholderNumber = "00000";
// Of the owner's fields, these four hold numbers.
constexpr std::array<std::size_t, 4> kNumberFields{336, 368, 400, 432};
constexpr BYTE kPlaceholderFlag = 1;
constexpr DWORD kPlaceholderValue = 1;

// Writes no terminator; the zeros after a shorter text are those the record was created with. A
// serial text of 15 characters is cut to 12, so that it stays clear of the time behind it.
void putText(RegistrationRecord& record, std::size_t offset, std::string_view text, std::size_t limit) {
    std::copy_n(text.begin(), std::min(text.size(), limit), record.begin() + offset);
}

bool isNumberField(std::size_t offset) {
    return std::find(kNumberFields.begin(), kNumberFields.end(), offset) != kNumberFields.end();
}

} // namespace

BOOL ReadRegistrationRecord(const std::string& serialText, RegistrationRecord& record) {
    CRegKey key;
    if (key.Create(HKEY_LOCAL_MACHINE, kRegistrationKey, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                   nullptr, nullptr) != 0)
        return TRUE;
    // The query works on a copy, so a failed one cannot leave the caller's record half
    // overwritten. A stored value of 100 bytes replaces bytes 0 to 99 and keeps the rest.
    RegistrationRecord stored = record;
    DWORD size = static_cast<DWORD>(stored.size());
    if (key.QueryValue(stored.data(), serialText.c_str(), &size) == 0)
        std::copy_n(stored.begin(), size, record.begin());
    return TRUE;
}

DWORD RegistrationTime(const RegistrationRecord& record) {
    return ReadLe32(record, registration_record::kRegisteredAt);
}

RegistrationRecord DutchPlaceholderRecord(const std::string& serialText, std::time_t now) {
    using namespace registration_record;
    RegistrationRecord record{};
    putText(record, kSerialText, serialText, kSerialTextSize);
    PutLe32(record, kRegisteredAt, static_cast<DWORD>(now));
    PutLe32(record, kValue, kPlaceholderValue);
    // The limit is the record's end, not the field's. The tightest field runs from 325 to the flag
    // at 335, so a placeholder text may have at most 10 characters.
    for (std::size_t offset : kTexts)
        putText(record, offset, isNumberField(offset) ? kPlaceholderNumber : kPlaceholderText,
                record.size() - offset);
    for (std::size_t offset : kFlags)
        record[offset] = kPlaceholderFlag;
    return record;
}
