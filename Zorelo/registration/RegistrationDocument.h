#pragma once
// The older, larger registration layout of 1624 bytes. Only its serial
// fields are live: the registration check puts the connected unit's serial
// number there for the wizard's welcome page.

#include "Zorelo/registration/RecordFields.h"
#include "platform/WinTypes.h"

#include <array>
#include <cstddef>
#include <string>

inline constexpr std::size_t kRegistrationDocumentSize = 1624;
using RegistrationDocument = std::array<BYTE, kRegistrationDocumentSize>;

namespace document_fields {
inline constexpr RecordField SerialText{"SerialText", 8, 10};
inline constexpr RecordField FirstName{"FirstName", 23, 20};
inline constexpr RecordField Surname{"Surname", 43, 20};
inline constexpr RecordField Address{"Address", 63, 500};
inline constexpr RecordField Postcode{"Postcode", 563, 10};
inline constexpr RecordField DayPhone{"DayPhone", 573, 32};
inline constexpr RecordField EvePhone{"EvePhone", 605, 32};
inline constexpr RecordField MobPhone{"MobPhone", 637, 32};
inline constexpr RecordField Fax{"Fax", 669, 32};
inline constexpr RecordField Email{"Email", 701, 64};
inline constexpr RecordField Status{"Status", 1205, 6};
inline constexpr RecordField SerialNumber{"SerialNumber", 1612, 4};
} // namespace document_fields

// The serial number's value and its text form, the text cut to its field.
void PutDocumentSerial(RegistrationDocument& document, DWORD serialNumber);
[[nodiscard]] DWORD DocumentSerialNumber(const RegistrationDocument& document);
// The text as the registration check left it.
[[nodiscard]] std::string DocumentSerialText(const RegistrationDocument& document);
