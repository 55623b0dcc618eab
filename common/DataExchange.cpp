/*
 * Moves values between dialog controls and variables, in the direction given by
 * m_bSaveAndValidate. Showing formats the variable into the control's text; saving parses that
 * text, and bad input brings a message followed by Fail. The code after Fail counts on it not
 * returning, as in MFC, where it throws: that is what leaves the variable untouched. Lengths are
 * held in metres and pass through FeetInches for display and entry. The DDV functions check the
 * variable itself, so when saving they belong after the exchange that fills it.
 */
#include "common/DataExchange.h"

#include "Varlok/CTranslationsManager.h"
#include "common/SmallHelpers.h"
#include "common/SuiteApplication.h"
#include "platform/strings/Utf8Text.h"
#include "platform/text/StringFormat.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// Twelve times kMetresPerInch; the two must agree, or splitting a length and joining it again
// would drift apart.
constexpr float kMetresPerFoot = 0.3048f;
constexpr float kMetresPerInch = 0.0254f;
constexpr unsigned kInchesPerFoot = 12;
constexpr size_t kMaxLengthText = 31;
// The class library's own texts for a number it cannot read and a text too long.
constexpr const char* kPleaseEnterANumber = "Please enter a number.";
constexpr const char* kPleaseEnterAnInteger = "Please enter an integer.";
constexpr const char* kPleaseEnterAPositiveInteger = "Please enter a positive integer.";
constexpr const char* kTooManyCharacters = "Please enter no more than %d characters.";

std::string translated(UINT stringId) {
    // This text stays when there is no application or no translations manager, so a message box is
    // never left blank for that reason.
    std::string text = "*** NO TEXT ***";
    if (SuiteApplication* application = GetSuiteApplication())
        if (CTranslationsManager* translations = application->GetTranslationsManager())
            translations->GetTranslation(stringId, text, eLangCurrent, false, false);
    return text;
}

// Fills the "%s" places of a translated text in turn; nothing else in the
// text is taken as a format.
std::string fillPlaceholders(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Each "%s" takes the next value, and once the values run out a further "%s" is copied as
        // it stands. At the last character compare sees a single character, so it neither matches
        // nor reads past the end.
        if (pattern.compare(i, 2, "%s") == 0 && next < values.size()) {
            out += values[next++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Cuts down to whole inches and does not round: 1.80 m is about 70.87 inches, which gives 5 feet
// and, from the remaining 10.87, 10 inches.
FeetInches wholeFeetInches(float metres) {
    const float totalInches = metres / kMetresPerInch;
    FeetInches length;
    length.feet = static_cast<unsigned>(totalInches / kInchesPerFoot);
    length.inches = static_cast<unsigned>(totalInches - static_cast<float>(length.feet * kInchesPerFoot));
    return length;
}

float toMetres(FeetInches length) {
    return static_cast<float>(length.feet) * kMetresPerFoot +
           static_cast<float>(length.inches) * kMetresPerInch;
}

// Decides whether the rest of a parsed text may be ignored: "12 " passes, "12a" does not.
bool onlyBlanksFrom(const char* end) {
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

bool parseDecimal(const std::string& text, float& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value has to
    // be removed first.
    errno = 0;
    const double parsed = std::strtod(begin, &end);
    // When end has not moved there was no number at all, as with an empty text. The value is
    // written only after all three tests have passed.
    if (end == begin || errno == ERANGE || !onlyBlanksFrom(end))
        return false;
    value = static_cast<float>(parsed);
    return true;
}

// A whole number within [minimum, maximum], blanks around it allowed.
bool parseWhole(const std::string& text, long long minimum, long long maximum, long long& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(begin, &end, 10);
    // The bounds are tested in long long, before the caller narrows the result: 3000000000 is
    // accepted for a UINT and refused for an int.
    if (end == begin || errno == ERANGE || !onlyBlanksFrom(end) || parsed < minimum || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

template <class Whole>
void exchangeWhole(CDataExchange* pDX, int controlId, Whole& value, long long minimum, long long maximum,
                   const char* prompt) {
    pDX->PrepareEditCtrl(controlId);
    if (!pDX->m_bSaveAndValidate) {
        const std::string text = std::to_string(value);
        // A control that already shows the right text is left alone.
        if (pDX->GetControlText(controlId) != text)
            pDX->SetControlText(controlId, text);
        return;
    }
    long long parsed = 0;
    std::string text = pDX->GetControlText(controlId);
    // A sign before an unsigned number is no number of the kind.
    if (minimum == 0 && text.find('-') != std::string::npos)
        text.clear();
    // A text emptied above fails here for want of digits. That also refuses "-0", which would
    // otherwise parse to 0 and lie within the range.
    if (!parseWhole(text, minimum, maximum, parsed)) {
        pDX->ShowMessage(prompt);
        pDX->Fail();
    }
    // Fits the narrower type, because parseWhole has kept the number within that type's own
    // limits.
    value = static_cast<Whole>(parsed);
}

} // namespace

// Both sides are rounded before they are compared, so a tiny float error does not add an inch.
// 1.80 m splits into 5' 10", which is only 1.778 m, so it is shown as 5' 11".
FeetInches FeetInchesForDisplay(float metres) {
    FeetInches length = wholeFeetInches(metres);
    if (RoundTo(metres, 3) > RoundTo(toMetres(length), 3))
        ++length.inches;
    // 1.82 m splits into 5' 11" and is raised to 12 inches, which becomes 6' 0".
    if (length.inches >= kInchesPerFoot) {
        length.feet += length.inches / kInchesPerFoot;
        length.inches %= kInchesPerFoot;
    }
    return length;
}

std::string FormatFeetInches(FeetInches length) {
    return platform::formatString("%u' %u\"", length.feet, length.inches);
}

void DDX_Text(CDataExchange* pDX, int controlId, std::string& text) {
    pDX->PrepareEditCtrl(controlId);
    if (pDX->m_bSaveAndValidate)
        text = pDX->GetControlText(controlId);
    else if (pDX->GetControlText(controlId) != text)
        pDX->SetControlText(controlId, text);
}

void DDX_TextDecimals(CDataExchange* pDX, int controlId, float& value, UINT decimals) {
    pDX->PrepareEditCtrl(controlId);
    if (pDX->m_bSaveAndValidate) {
        if (!parseDecimal(pDX->GetControlText(controlId), value)) {
            pDX->ShowMessage(kPleaseEnterANumber);
            pDX->Fail();
        }
        return;
    }
    // The format is itself built by formatting: "%%" leaves one percent sign, so decimals of 2
    // gives "%.2f".
    const std::string format = platform::formatString("%%.%uf", decimals);
    const std::string text = platform::formatString(format.c_str(), static_cast<double>(value));
    if (pDX->GetControlText(controlId) != text)
        pDX->SetControlText(controlId, text);
}

void DDX_Text(CDataExchange* pDX, int controlId, int& value) {
    exchangeWhole(pDX, controlId, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                  kPleaseEnterAnInteger);
}

void DDX_Text(CDataExchange* pDX, int controlId, UINT& value) {
    // The minimum of 0 also switches on the refusal of minus signs in exchangeWhole.
    exchangeWhole(pDX, controlId, value, 0, std::numeric_limits<UINT>::max(), kPleaseEnterAPositiveInteger);
}

void DDX_Text(CDataExchange* pDX, int controlId, float& value) {
    pDX->PrepareEditCtrl(controlId);
    if (pDX->m_bSaveAndValidate) {
        if (!parseDecimal(pDX->GetControlText(controlId), value)) {
            pDX->ShowMessage(kPleaseEnterANumber);
            pDX->Fail();
        }
        return;
    }
    // Six significant digits are what a float holds reliably: 0.1f widened to double appears as
    // 0.1 and not with its stray further digits.
    const std::string text = platform::formatString("%.*g", FLT_DIG, static_cast<double>(value));
    if (pDX->GetControlText(controlId) != text)
        pDX->SetControlText(controlId, text);
}

void DDV_MaxChars(CDataExchange* pDX, const std::string& text, int maxChars) {
    // Counts characters, not bytes, so an accented letter takes one place. Nothing is checked
    // while showing.
    if (!pDX->m_bSaveAndValidate || platform::utf8Length(text) <= static_cast<std::size_t>(maxChars))
        return;
    pDX->ShowMessage(platform::formatString(kTooManyCharacters, maxChars));
    pDX->Fail();
}

void DDX_FeetInches(CDataExchange* pDX, int controlId, float& metres, UINT errorStringId) {
    pDX->PrepareEditCtrl(controlId);
    if (!pDX->m_bSaveAndValidate) {
        pDX->SetControlText(controlId, FormatFeetInches(FeetInchesForDisplay(metres)));
        return;
    }
    const std::string text = pDX->GetControlText(controlId).substr(0, kMaxLengthText);
    FeetInches length;
    // Both numbers must be read, so "5'" alone fails. Blanks before a number are skipped, and the
    // closing quote may be absent because sscanf counts only conversions. Inches above 11 are
    // accepted: 5' 14" becomes 1.8796 m.
    if (std::sscanf(text.c_str(), "%u'%u\"", &length.feet, &length.inches) != 2) {
        pDX->ShowMessage(translated(errorStringId));
        pDX->Fail();
    }
    metres = toMetres(length);
}

void DDV_FeetInches(CDataExchange* pDX, const float& metres, float minimum, float maximum,
                    UINT messageStringId) {
    // Applies in both directions, since m_bSaveAndValidate is not consulted. Both bounds are
    // allowed values, and a NaN fails the comparison.
    if (minimum <= metres && metres <= maximum)
        return;
    pDX->ShowMessage(
        fillPlaceholders(translated(messageStringId), {FormatFeetInches(wholeFeetInches(minimum)),
                                                       FormatFeetInches(wholeFeetInches(maximum))}));
    pDX->Fail();
}
