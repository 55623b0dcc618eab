/*
 * Sets single bytes in the two download arrays and looks up names by code. Both setters first turn
 * the code into an index, refusing one that has none, and then share SetByte for the growth and
 * the write.
 */
#include "KT_SETTINGS/document/DownloadSelection.h"

#include <algorithm>

namespace quorlan {

namespace {

void SetByte(std::vector<BYTE>& bytes, std::size_t index, BYTE value) {
    // Bytes skipped by the growth are 0: index 5 in an array of 2 makes it 6 long, with 2 to 4
    // zero.
    if (index >= bytes.size())
        bytes.resize(index + 1, 0);
    bytes[index] = value;
}

} // namespace

const std::string* NameOfCode(const CodeNames& list, LONG code) {
    const auto entry =
        std::find_if(list.begin(), list.end(), [code](const CodeName& e) { return e.code == code; });
    return entry == list.end() ? nullptr : &entry->name;
}

bool SetCountryFlags(std::vector<BYTE>& countries, LONG code, BYTE value) {
    if (code < 0 || code > kLastCountryCode)
        return false;
    SetByte(countries, static_cast<std::size_t>(code), value);
    return true;
}

bool SetTypeFlags(std::vector<BYTE>& slots, LONG code, BYTE value) {
    const std::optional<std::size_t> slot = SlotOfTypeCode(code);
    if (!slot)
        return false;
    SetByte(slots, *slot, value);
    return true;
}

} // namespace quorlan
