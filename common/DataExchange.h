#pragma once
// Data exchange of texts, decimal numbers and lengths shown in feet and inches.

#include "platform/WinTypes.h"
#include "platform/mfc/CDataExchange.h"

#include <string>

void DDX_Text(CDataExchange* pDX, int controlId, std::string& text);
void DDX_TextDecimals(CDataExchange* pDX, int controlId, float& value, UINT decimals);
// Metres in the variable; "5' 11\"" in the control.
void DDX_FeetInches(CDataExchange* pDX, int controlId, float& metres, UINT errorStringId);
// Fails, with the translated message naming both bounds, outside [minimum, maximum].
void DDV_FeetInches(CDataExchange* pDX, const float& metres, float minimum, float maximum,
                    UINT messageStringId);

// The parts of a length in whole feet and inches.
struct FeetInches {
    unsigned feet = 0;
    unsigned inches = 0;
};
// As shown in the control: rounded up to the next inch when the whole parts
// fall short of the value, an inch count of 12 carrying into the feet.
[[nodiscard]] FeetInches FeetInchesForDisplay(float metres);
[[nodiscard]] std::string FormatFeetInches(FeetInches length);
