/*
 * Carries values between the device settings and the controls of a settings page, and keeps track
 * of what the user really changed. Load fills the controls and records what each one shows; after
 * that, the connected signals and OnCommand note the edited ids and call the page's handlers.
 * WasEdited combines both records. OnSettingChanged reads the controls back and marks the page,
 * the application and the sheet as changed. m_bLoading must be true while code fills the controls,
 * or its changes would count as the user's.
 */
#include "KT_SETTINGS/windows/CQuorlanPage.h"

#include "KT_SETTINGS/document/SettingsTables.h"
#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "KT_SETTINGS/windows/HandlerGuard.h"
#include "KT_SETTINGS/windows/MainWindow.h"
#include "common/Utility.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/SettingsIds.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <vector>

using namespace saplow::ids;

namespace {

// What a control shows, in a form two states compare by.
QString shownState(const QWidget* control) {
    // A list compares by its index, so choosing another entry with the same text still counts as a
    // change.
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return QString::number(list->currentIndex());
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(control))
        return text->toPlainText();
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(control))
        return QString::number(slider->value());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return QString::number(button->isChecked() ? 1 : 0);
    // Other controls, labels for instance, give an empty state and so look unchanged in every
    // comparison.
    return {};
}

} // namespace

CQuorlanPage::CQuorlanPage(UINT templateId) : CPropertyPageEx2(templateId) {
    m_psp.dwFlags &= ~PSP_HASHELP;
    CQuorlanApp* application = GetQuorlanApp();
    // A borrowed pointer into the application's configuration, so the configuration has to exist
    // before the page is built and must outlive it.
    if (application && application->GetConfig())
        m_pDeviceSettings = application->GetConfig()->pSettings.get();
    if (!m_pDeviceSettings)
        platform::ui::messageBox(platform::formatString("%s: no m_pDeviceSettings", "CQuorlanPage"), MB_OK);
}

BOOL CQuorlanPage::OnInitDialog() {
    m_bLoading = true;
    CPropertyPageEx2::OnInitDialog();
    UpdateControls();
    SetUpControls();
    // In database mode the controls stay unfilled until a device is loaded; OnSettingsReload can
    // fill them later.
    if (Mode() == 0 || DeviceLoaded())
        Load();
    m_bLoading = false;
    // Connected after the first load, so filling the controls reaches no handler. A second call
    // would connect each signal twice.
    ConnectControls();
    return TRUE;
}

void CQuorlanPage::ConnectControls() {
    // Buttons are not connected here: their clicks arrive through OnCommand. A control without an
    // id is noted as 0.
    for (QWidget* control : platform::ui::childWindows(this)) {
        const int id = platform::ui::controlId(control).value_or(0);
        if (auto* list = qobject_cast<QComboBox*>(control))
            connect(list, &QComboBox::activated, this, [this, id] {
                // Noted before the handler runs, because the handler may ask WasEdited about this
                // very control. Qt emits activated for the user's choices only, so m_bLoading need
                // not be checked.
                m_edited.insert(id);
                RunUserHandler("OnSelectionChanged", [&] { OnSelectionChanged(id); });
            });
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            connect(edit, &QLineEdit::textEdited, this, [this, id] {
                m_edited.insert(id);
                RunUserHandler("OnEditChanged", [&] { OnEditChanged(id); });
            });
        else if (auto* text = qobject_cast<QPlainTextEdit*>(control))
            // A multi-line edit tells of every change: those of a load are not the user's.
            connect(text, &QPlainTextEdit::textChanged, this, [this, id] {
                if (m_bLoading)
                    return;
                m_edited.insert(id);
                RunUserHandler("OnEditChanged", [&] { OnEditChanged(id); });
            });
        else if (auto* slider = qobject_cast<QAbstractSlider*>(control))
            connect(slider, &QAbstractSlider::valueChanged, this, [this, id] {
                // Qt emits valueChanged for values set by code as well, so those of a load are
                // dropped here.
                if (m_bLoading)
                    return;
                m_edited.insert(id);
                RunUserHandler("OnScrolled", [&] { OnScrolled(id); });
            });
    }
}

BOOL CQuorlanPage::OnCommand(UINT id) {
    m_edited.insert(static_cast<int>(id));
    RunUserHandler("OnClicked", [&] { OnClicked(static_cast<int>(id)); });
    return TRUE;
}

void CQuorlanPage::DoDataExchange(CDataExchange* pDX) {
    ExchangeControls(pDX);
    // The exchange runs both ways, but the settings are written only when values are being saved
    // and the page is marked as modified; a page that was merely looked at leaves them alone.
    if (pDX->m_bSaveAndValidate && m_bPageModified)
        StoreToSettings();
}

void CQuorlanPage::ShowValues() {
    // The old value is put back rather than false, so a call in the middle of a load does not end
    // the load's protection early.
    const bool wasLoading = m_bLoading;
    m_bLoading = true;
    UpdateData(FALSE);
    m_bLoading = wasLoading;
}

LRESULT CQuorlanPage::OnSettingsReload() {
    RunUserHandler("OnSettingsReload", [this] {
        const bool wasLoading = m_bLoading;
        m_bLoading = true;
        Load();
        m_bLoading = wasLoading;
    });
    return 0;
}

void CQuorlanPage::Load() {
    // Edits noted before belong to the old values and must not count against the newly loaded
    // ones.
    m_edited.clear();
    m_stored.clear();
    if (m_pDeviceSettings)
        m_loadedSettings = *m_pDeviceSettings;
    LoadFromSettings();
    // Recorded after the load, from the controls themselves, so later comparisons use what a
    // control could show and not the raw setting.
    m_loadedStates.clear();
    for (QWidget* control : platform::ui::childWindows(this))
        if (const auto id = platform::ui::controlId(control))
            m_loadedStates[*id] = shownState(control);
}

// An edit that was undone does not count: a list loaded at index 2, moved to 3 and back to 2,
// gives false. When there is no recorded state or no control to compare, the noted edit alone
// decides.
bool CQuorlanPage::WasEdited(int id) const {
    if (!m_edited.contains(id))
        return false;
    const auto loaded = m_loadedStates.find(id);
    const QWidget* control = GetDlgItem(id);
    return loaded == m_loadedStates.end() || !control || shownState(control) != loaded->second;
}

void CQuorlanPage::OnSettingChanged() {
    UpdateData(TRUE);
    SetModified(TRUE);
    m_bPageModified = true;
    if (CQuorlanApp* application = GetQuorlanApp())
        application->m_bChanged = TRUE;
    if (CMainWindow* sheet = Sheet())
        sheet->MarkSheetModified();
}

void CQuorlanPage::EnableAllControls(bool enable) {
    for (QWidget* control : platform::ui::childWindows(this)) {
        const int id = platform::ui::controlId(control).value_or(0);
        // The serial number and its label keep their state whichever way the rest is switched.
        if (id != IDC_SERIAL_NUMBER && id != IDC_SERIAL_NUMBER_LABEL)
            control->setEnabled(enable);
    }
}

// In database mode the second step overrides the first, so only a loaded device counts there. In
// user mode, types other than 0 and 3 disable the page, and those two leave the controls as they
// are.
void CQuorlanPage::StandardUpdateControls() {
    if (DeviceType() != 0 && DeviceType() != 3)
        EnableAllControls(false);
    if (Mode() != 0)
        EnableAllControls(DeviceLoaded());
}

void CQuorlanPage::ShowControls(std::span<const int> ids, bool show) {
    for (const int id : ids)
        if (QWidget* control = GetDlgItem(id))
            control->setVisible(show);
}

void CQuorlanPage::EnableControls(std::span<const int> ids, bool enable) {
    for (const int id : ids)
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(enable);
}

std::string CQuorlanPage::Text(UINT id) const {
    const CQuorlanApp* application = GetQuorlanApp();
    return application ? application->Text(id) : std::string();
}

LONG CQuorlanPage::Mode() const {
    CQuorlanApp* application = GetQuorlanApp();
    return application && application->GetConfig() ? application->GetConfig()->Mode : 0;
}

// The fallback of -1 is neither 0 nor 3, so StandardUpdateControls disables the page in user mode
// when there is no configuration.
LONG CQuorlanPage::DeviceType() const {
    CQuorlanApp* application = GetQuorlanApp();
    return application && application->GetConfig() ? application->GetConfig()->DeviceType : -1;
}

bool CQuorlanPage::DeviceLoaded() const {
    const CQuorlanApp* application = GetQuorlanApp();
    return application && application->m_bDeviceLoaded;
}

CMainWindow* CQuorlanPage::Sheet() const {
    return dynamic_cast<CMainWindow*>(GetParentSheet());
}

// Sliders and positions run in parallel, so positions needs an entry for each slider, and it must
// view the values that UpdateData fills. False means the id is none of these sliders, and nothing
// was read or changed.
bool CQuorlanPage::SnapScrolledSlider(std::span<const int> sliders, std::span<int> positions, int id) {
    const auto slider = std::find(sliders.begin(), sliders.end(), id);
    if (slider == sliders.end())
        return false;
    // Copied first because UpdateData overwrites the positions with what the sliders show. With
    // 120, 40, 60 and a first slider ending at 100, moving the second to 43 reads 100, 43, 60; the
    // loop restores 120 if that slider was not edited, and only 43 is snapped.
    const std::vector<int> before(positions.begin(), positions.end());
    UpdateData(TRUE);
    // Only the slider the user moved snaps; the others keep the unit's values,
    // also those beyond what a slider can show.
    const auto moved = static_cast<std::size_t>(slider - sliders.begin());
    for (std::size_t i = 0; i < sliders.size(); ++i)
        if (i != moved && !WasEdited(sliders[i]))
            positions[i] = before[i];
    positions[moved] = quorlan::SnapPercentPosition(positions[moved]);
    return true;
}
