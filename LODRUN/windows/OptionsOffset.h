#pragma once
// The odometer offset as the options dialog shows and takes it: whole
// kilometres or miles for the stored whole metres.

#include "platform/WinTypes.h"

#include <optional>
#include <string>

inline constexpr int kUnitsMiles = 0;

// Metres to the whole number shown in the unit: kilometres rounded,
// miles from the rounded kilometres, cut.
[[nodiscard]] DWORD ShownOffset(DWORD metres, int units);
// The number shown when the unit changes from one to the other, rounded.
[[nodiscard]] DWORD ConvertShownOffset(DWORD shown, int fromUnits, int toUnits);
// The largest number whose metres a DWORD holds.
[[nodiscard]] DWORD LargestShownOffset(int units);
// The metres of the number shown: nothing above the largest.
[[nodiscard]] std::optional<DWORD> OffsetMetres(DWORD shown, int units);
// A whole number of digits only, or nothing.
[[nodiscard]] std::optional<DWORD> ParseWholeNumber(const std::string& text);
