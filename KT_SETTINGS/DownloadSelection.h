#pragma once
// The countries and location types a unit downloads, as the record's two
// byte arrays hold them: a country's byte at its code, a type's at its slot
// (codes 1 and 2 one below, the rest their own; slot 2 belongs to no type).
// A code outside what the arrays can hold changes no byte.

#include "platform/WinTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace quorlan {

// A name of the server's country or location-type list and its code.
struct CodeName {
    std::string name;
    LONG code = 0;
};
using CodeNames = std::vector<CodeName>;

inline constexpr BYTE kCountryChosen = 0x80;
inline constexpr BYTE kCountryMaps = 0x01;
inline constexpr BYTE kTypeChosen = 0x01;
inline constexpr BYTE kTypeWarns = 0x02;

// The entry of that code, or null.
[[nodiscard]] const std::string* NameOfCode(const CodeNames& list, LONG code);

// The slot of a type code from 1 to 245; none for code 0, which has no slot,
// and for codes beyond, whose slots are the unit's fixed trailing ones.
[[nodiscard]] std::optional<std::size_t> SlotOfTypeCode(LONG code);
[[nodiscard]] LONG TypeCodeOfSlot(std::size_t slot);

// The country's byte := value, the array grown to reach a code up to 255;
// false for a code outside 0..255.
bool SetCountryFlags(std::vector<BYTE>& countries, LONG code, BYTE value);
// The type's slot := value, the array grown to reach it; false for a code without a slot.
bool SetTypeFlags(std::vector<BYTE>& slots, LONG code, BYTE value);

} // namespace quorlan
