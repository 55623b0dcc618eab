/*
 * Moves values between dialog controls and variables, and range-checks them on the way back. The
 * direction comes from m_bSaveAndValidate: when it is set the control is read into the variable,
 * otherwise the variable is shown in the control. The DDV functions act only when saving. They
 * take the value as it is at the call, so a DDV call must follow the DDX call that filled the
 * variable. A value out of range shows a prompt and ends the exchange.
 */
#include "platform/mfc/ControlExchange.h"

#include "platform/text/StringFormat.h"

#include <cfloat>

namespace {

// The class library's own prompts.
constexpr const char* kIntegerRange = "Please enter an integer between %lld and %lld.";
constexpr const char* kUnsignedRange = "Please enter a positive integer between %llu and %llu.";
constexpr const char* kNumberRange = "Please enter a number between %.*g and %.*g.";

// The two member pointers pick the getter and setter of one control type, so a single body serves
// check boxes, radio groups, lists and sliders.
template <class Value>
void exchangeNumber(CDataExchange* pDX, int controlId, Value& value, Value (CDataExchange::*get)(int),
                    void (CDataExchange::*set)(int, Value)) {
    pDX->PrepareEditCtrl(controlId);
    if (pDX->m_bSaveAndValidate)
        value = (pDX->*get)(controlId);
    else
        (pDX->*set)(controlId, value);
}

// The prompt has to come first, because Fail must not return: this function is declared noreturn
// and its callers have no code for going on.
[[noreturn]] void failWith(CDataExchange* pDX, const std::string& prompt) {
    pDX->ShowMessage(prompt);
    pDX->Fail();
}

// Both bounds are allowed values: with 1 to 10, 10 passes and 11 brings "Please enter an integer
// between 1 and 10."
void checkSigned(CDataExchange* pDX, long long value, long long minimum, long long maximum) {
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        failWith(pDX, platform::formatString(kIntegerRange, minimum, maximum));
}

void checkUnsigned(CDataExchange* pDX, unsigned long long value, unsigned long long minimum,
                   unsigned long long maximum) {
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        failWith(pDX, platform::formatString(kUnsignedRange, minimum, maximum));
}

void checkReal(CDataExchange* pDX, double value, double minimum, double maximum, int digits) {
    // Each %.*g takes its precision from the argument before the number, hence digits is passed
    // twice.
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        failWith(pDX, platform::formatString(kNumberRange, digits, minimum, digits, maximum));
}

} // namespace

void DDX_Check(CDataExchange* pDX, int controlId, int& value) {
    exchangeNumber(pDX, controlId, value, &CDataExchange::GetCheck, &CDataExchange::SetCheck);
}

void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
    exchangeNumber(pDX, firstId, value, &CDataExchange::GetRadioIndex, &CDataExchange::SetRadioIndex);
}

void DDX_CBIndex(CDataExchange* pDX, int controlId, int& index) {
    exchangeNumber(pDX, controlId, index, &CDataExchange::GetCurSel, &CDataExchange::SetCurSel);
}

void DDX_CBString(CDataExchange* pDX, int controlId, std::string& text) {
    pDX->PrepareEditCtrl(controlId);
    // When loading, the result of SelectString is dropped, so a text that matches no item is not
    // reported.
    if (pDX->m_bSaveAndValidate)
        text = pDX->GetSelectedText(controlId);
    else
        (void)pDX->SelectString(controlId, text);
}

void DDX_Slider(CDataExchange* pDX, int controlId, int& position) {
    exchangeNumber(pDX, controlId, position, &CDataExchange::GetPos, &CDataExchange::SetPos);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum) {
    checkSigned(pDX, value, minimum, maximum);
}

void DDV_MinMaxLong(CDataExchange* pDX, LONG value, LONG minimum, LONG maximum) {
    checkSigned(pDX, value, minimum, maximum);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum) {
    checkUnsigned(pDX, value, minimum, maximum);
}

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minimum, BYTE maximum) {
    checkUnsigned(pDX, value, minimum, maximum);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum) {
    // FLT_DIG keeps the widening to double out of the prompt: 0.1f prints as 0.1, not
    // 0.100000001490116.
    checkReal(pDX, value, minimum, maximum, FLT_DIG);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum) {
    checkReal(pDX, value, minimum, maximum, DBL_DIG);
}
