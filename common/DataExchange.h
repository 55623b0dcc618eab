#pragma once
// Data exchange of texts, numbers and lengths shown in feet and inches.

#include "platform/WinTypes.h"
#include "platform/mfc/CDataExchange.h"

#include <string>

void DDX_Text(CDataExchange* pDX, int controlId, std::string& text);
void DDX_TextDecimals(CDataExchange* pDX, int controlId, float& value, UINT decimals);
// Numbers typed into edits; a text that is not one of the kind brings the
// class library's prompt and fails the exchange, leaving the variable as it was.
void DDX_Text(CDataExchange* pDX, int controlId, int& value);
void DDX_Text(CDataExchange* pDX, int controlId, UINT& value);
void DDX_Text(CDataExchange* pDX, int controlId, float& value);
// When saving: a text longer than maxChars characters brings the prompt and fails.
void DDV_MaxChars(CDataExchange* pDX, const std::string& text, int maxChars);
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
