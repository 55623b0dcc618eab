#pragma once
// The countries and location types a unit downloads, as the record's two
// byte arrays hold them (database/DownloadSlots.h). A code outside what the
// arrays can hold changes no byte.

#include "database/DownloadSlots.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

namespace quorlan {

// A name of the server's country or location-type list and its code.
struct CodeName {
    std::string name;
    LONG code = 0;
};
using CodeNames = std::vector<CodeName>;

// The entry of that code, or null.
[[nodiscard]] const std::string* NameOfCode(const CodeNames& list, LONG code);

// The country's byte := value, the array grown to reach a code up to 255;
// false for a code outside 0..255.
bool SetCountryFlags(std::vector<BYTE>& countries, LONG code, BYTE value);
// The type's slot := value, the array grown to reach it; false for a code without a slot.
bool SetTypeFlags(std::vector<BYTE>& slots, LONG code, BYTE value);

} // namespace quorlan
