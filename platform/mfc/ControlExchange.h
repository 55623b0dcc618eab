#pragma once
// Data exchange of check boxes, radio groups, drop-down lists and sliders,
// and the range checks of numbers typed into edits.

#include "platform/WinTypes.h"
#include "platform/mfc/CDataExchange.h"

#include <string>

inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

void DDX_Check(CDataExchange* pDX, int controlId, int& value);
// The index of the checked button of the group that starts at firstId; -1 for none.
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);
// The selected index of a drop-down list; -1 for none.
void DDX_CBIndex(CDataExchange* pDX, int controlId, int& index);
// The selected text; loading selects the first item that starts with the text.
void DDX_CBString(CDataExchange* pDX, int controlId, std::string& text);
// The position of a slider or a spin button.
void DDX_Slider(CDataExchange* pDX, int controlId, int& position);

// When saving: a value outside [minimum, maximum] brings the prompt that
// names both bounds and fails the exchange on the control exchanged last.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void DDV_MinMaxLong(CDataExchange* pDX, LONG value, LONG minimum, LONG maximum);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minimum, BYTE maximum);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum);
