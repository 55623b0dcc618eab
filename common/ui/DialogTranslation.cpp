// Translating a dialog's caption and controls through the dialog map.

#include "Varlok/CDlgMap.h"
#include "Varlok/CTranslationsManager.h"
#include "common/Utility.h"
#include "common/ui/CDialogEx.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/ControlIdentity.h"
#include "resource_ids/RegistrationIds.h"
#include "resource_ids/SyncIds.h"

#include <algorithm>
#include <iterator>
#include <string_view>

using platform::appendFormat;
using platform::formatString;

namespace {

enum class Treatment { Translate, StatusBar, NoDynamicLoad };

struct ClassTreatment {
    std::string_view className;
    Treatment treatment;
};

// Maps a class name to what may be done with its text. The name must match exactly, and a control
// class that is not listed raises a message box in translateControl, so a new kind of control
// needs an entry.
constexpr ClassTreatment kTreatments[] = {
    {"CButton", Treatment::Translate},         {"CTempWnd", Treatment::Translate},
    {"CProgressCtrl", Treatment::Translate},   {"CStatic", Treatment::Translate},
    {"CStatusBar", Treatment::StatusBar},      {"CEdit", Treatment::NoDynamicLoad},
    {"CToolBar", Treatment::NoDynamicLoad},    {"CDateTimeCtrl", Treatment::NoDynamicLoad},
    {"CSliderCtrl", Treatment::NoDynamicLoad}, {"CComboBox", Treatment::NoDynamicLoad},
    {"CListCtrl", Treatment::NoDynamicLoad},
};

// Controls whose missing text is expected: the main window's picture and the wizard's banner.
constexpr int kNoTextNeeded[] = {saplow::ids::IDC_PICTURE, saplow::ids::IDC_BANNER};

// fromCurrent carries GetTranslation's result; the callers use the text whether or not it is true.
std::string translate(CTranslationsManager& translations, DWORD id, bool& fromCurrent) {
    std::string text;
    fromCurrent = translations.GetTranslation(id, text, eLangCurrent, false, true);
    return text;
}

void translateCaption(CDialog& dialog, UINT dialogId, const CDlgMap& map, CTranslationsManager& translations,
                      std::string& line) {
    // A caption is filed under dialog 0 with the dialog's id in the control's place, while a
    // control is filed under its dialog's id. Without an entry the caption keeps its present text.
    const DWORD stringId = map.GetIDS(0, static_cast<int>(dialogId));
    if (stringId == CDlgMap::kNotFound)
        return;
    bool fromCurrent = false;
    const std::string text = translate(translations, stringId, fromCurrent);
    appendFormat(line, " - set to <%s>", text.c_str());
    dialog.SetWindowText(text);
}

// Returns the level the line is logged at.
int translateControl(QWidget& control, UINT dialogId, const CDlgMap& map, CTranslationsManager& translations,
                     std::string& line) {
    const int id = platform::ui::controlId(&control).value_or(0);
    const std::string className = platform::ui::controlClassName(&control);
    const auto* treatment = std::find_if(std::begin(kTreatments), std::end(kTreatments),
                                         [&](const ClassTreatment& t) { return t.className == className; });
    if (treatment == std::end(kTreatments)) {
        line += "*** not wired for control class ***";
        platform::ui::messageBox(line, MB_OK);
        return TRACE_DEBUG2;
    }
    switch (treatment->treatment) {
    case Treatment::StatusBar:
        line += "will be updated after this call";
        return TRACE_DEBUG2;
    case Treatment::NoDynamicLoad:
        line += "no dynamic load";
        return TRACE_DEBUG2;
    case Treatment::Translate:
        break;
    }
    // The id is tested besides the class, so a window with the status bar's id keeps its text even
    // if its class is one to translate.
    if (id == static_cast<int>(AFX_IDW_STATUS_BAR))
        return TRACE_DEBUG2;
    const DWORD stringId = map.GetIDS(static_cast<int>(dialogId), id);
    if (stringId == CDlgMap::kNotFound) {
        // A missing entry raises the log level to error except for the ids listed as needing no
        // text; either way the control keeps its text.
        if (std::find(std::begin(kNoTextNeeded), std::end(kNoTextNeeded), id) != std::end(kNoTextNeeded)) {
            line += "no text needed";
            return TRACE_DEBUG2;
        }
        line += "*** unexpected missing IDS ***";
        return TRACE_ERROR;
    }
    bool fromCurrent = false;
    const std::string text = translate(translations, stringId, fromCurrent);
    // The stars mark a text for which GetTranslation returned false; it is set all the same.
    appendFormat(line, "%sset to <%s>", fromCurrent ? "" : "*** ", text.c_str());
    platform::ui::setWindowText(&control, text);
    return TRACE_DEBUG2;
}

} // namespace

// Handles the window itself, then its children, and so on down the tree. dialogId is passed on
// unchanged, so all descendants are looked up under the id given at the top. window must not be
// null; without a map or translations nothing is changed.
void CDialogEx::UpdateDlgControls(QWidget* window, UINT dialogId, const CDlgMap* dialogMap,
                                  CTranslationsManager* translations, int depth) {
    if (!dialogMap) {
        LogMessage("no CStringControlMap", TRACE_ERROR);
        return;
    }
    if (!translations) {
        LogMessage("no CTranslationsManager", TRACE_ERROR);
        return;
    }
    // Read before anything is translated, so the log line shows the old text first and the new one
    // after "set to".
    const std::string text = platform::ui::windowText(window);
    const int indent = 4 * depth;
    int level = TRACE_DEBUG2;
    std::string line;
    if (auto* dialog = dynamic_cast<CDialog*>(window)) {
        line = formatString("%*s%s: <%s> IDD: %u 0x%x", indent, "", dialog->GetRuntimeClassName(),
                            text.c_str(), dialogId, dialogId);
        translateCaption(*dialog, dialogId, *dialogMap, *translations, line);
    } else {
        const int id = platform::ui::controlId(window).value_or(0);
        line = formatString("%*s%10s IDC: %u 0x%x <%s> - ", indent, "",
                            platform::ui::controlClassName(window).c_str(), static_cast<unsigned>(id),
                            static_cast<unsigned>(id), text.c_str());
        level = translateControl(*window, dialogId, *dialogMap, *translations, line);
    }
    // Logged before the children are visited, so a parent's line precedes theirs, which are
    // indented 4 spaces deeper.
    LogMessage(line, level);
    for (QWidget* child : platform::ui::childWindows(window))
        UpdateDlgControls(child, dialogId, dialogMap, translations, depth + 1);
}
