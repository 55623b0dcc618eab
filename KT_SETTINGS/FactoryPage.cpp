/*
 * Shows and edits a unit's service data. The values have three homes: most belong to the record,
 * the note is read from the database, and the note and the reset to defaults are handed on through
 * the application's configuration. LoadFromSettings gathers them, and StoreToSettings writes
 * record and configuration, but does nothing in mode 0.
 */
#include "KT_SETTINGS/FactoryPage.h"

#include "KT_SETTINGS/CQuorlanApp.h"
#include "KT_SETTINGS/SettingsTexts.h"
#include "KT_SETTINGS/UnitNote.h"
#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/text/StringFormat.h"

#include <QLineEdit>

namespace {

constexpr UINT IDD_FACTORY = 272;
// One less than the 32 characters of the field, which leaves room for a terminating zero.
constexpr int kDialupNumberLength = 31;
constexpr std::size_t kDialupNumberField = 32;

enum Control {
    Stolen = 1014,
    ResetOdometer = 1028,
    ResetToDefaults = 1027,
    DialupNumber = 1015,
    ResetTtff = 1009,
    Notes = 1038,
    Firmware = 5133,
    LastUpdate = 5134,
    Ttff = 5163,
};

} // namespace

CFactoryPage::CFactoryPage() : CQuorlanPage(IDD_FACTORY) {}

void CFactoryPage::SetUpControls() {
    if (auto* dialup = GetDlgItemAs<QLineEdit>(DialupNumber))
        dialup->setMaxLength(kDialupNumberLength);
}

void CFactoryPage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    m_strTtff = platform::formatString("Last TTFF: %d \tAverageTTFF: %d (%d)", static_cast<int>(s.TTFF),
                                       static_cast<int>(s.AverageTTFF), static_cast<int>(s.TTFFCount));
    // This is a request and not a state of the unit, so it starts unticked at each load.
    m_nResetToDefaults = 0;
    m_nResetOdometer = s.ResetOdoTo0;
    m_nStolen = s.Stolen;
    // Building the string from c_str() ends it at the first zero, so "123" followed by zeros is
    // shown as "123". The result is then cut to the size of the field.
    m_strDialupNumber = std::string(s.DialupNumber.c_str()).substr(0, kDialupNumberField);
    m_strFirmware = platform::formatString("%.1f", static_cast<double>(s.Firmware));
    m_strLastUpdate =
        quorlan::FormatSettingsDate(s.LastUpdate, s.CountryCode, [this](UINT id) { return Text(id); });
    CQuorlanApp* application = GetQuorlanApp();
    // The note is looked up by serial number and needs an open connection; without one the field
    // is left empty.
    m_strNotes = application && application->GetDatabase().isOpen()
                     ? ReadUnitNote(application->GetDatabase(), s.SerialNumber)
                     : std::string();
    ForgetEdits();
    ShowValues();
}

void CFactoryPage::ExchangeControls(CDataExchange* pDX) {
    DDX_Check(pDX, Stolen, m_nStolen);
    DDX_Check(pDX, ResetOdometer, m_nResetOdometer);
    DDX_Check(pDX, ResetToDefaults, m_nResetToDefaults);
    DDX_Check(pDX, ResetTtff, m_nResetTtff);
    DDX_Text(pDX, DialupNumber, m_strDialupNumber);
    DDX_Text(pDX, Notes, m_strNotes);
    DDX_Text(pDX, Firmware, m_strFirmware);
    DDX_Text(pDX, LastUpdate, m_strLastUpdate);
    DDX_Text(pDX, Ttff, m_strTtff);
}

void CFactoryPage::StoreToSettings() {
    CQuorlanApp* application = GetQuorlanApp();
    // The application is required along with the record, because two of the values go to its
    // configuration.
    if (!m_pDeviceSettings || !application || Mode() == 0)
        return;
    TorvaIISettings& s = *m_pDeviceSettings;
    CQuorlanConfig& config = *application->GetConfig();
    // Clears the average together with its count, while the last single time stays. Resetting the
    // member makes the request run once, so a second store does not wipe newer figures.
    if (m_nResetTtff) {
        s.AverageTTFF = 0;
        s.TTFFCount = 0;
        m_nResetTtff = 0;
    }
    // Written even when the box is clear, so a request that was withdrawn is withdrawn in the
    // configuration too.
    config.ResetToDefaults = m_nResetToDefaults;
    s.ResetOdoTo0 = m_nResetOdometer;
    s.Stolen = m_nStolen;
    s.DialupNumber = m_strDialupNumber.substr(0, kDialupNumberField);
    config.Note = m_strNotes;
}

void CFactoryPage::OnClicked(int id) {
    if (id == Stolen || id == ResetOdometer || id == ResetToDefaults || id == ResetTtff)
        OnSettingChanged();
}

void CFactoryPage::OnEditChanged(int id) {
    if (id == Notes) {
        // Marks the note as changed, as StoreToSettings copies the text whether or not the user
        // touched it.
        if (CQuorlanApp* application = GetQuorlanApp())
            application->GetConfig()->NoteChanged = TRUE;
        OnSettingChanged();
    } else if (id == DialupNumber) {
        OnSettingChanged();
    }
}
