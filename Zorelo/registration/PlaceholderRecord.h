#pragma once
// The record that stands in for a Dutch unit's registration.

#include "Zorelo/registration/RegistrationRecord.h"

#include <ctime>
#include <string>

// The serial text, the time given as purchase date, 1 in RegisteredBefore,
// TitleIndex and CountryIndex, and "NL Unit" in the owner's texts ("00000"
// in the four numbers).
[[nodiscard]] RegistrationRecord DutchPlaceholderRecord(const std::string& serialText, std::time_t now);
