/*
 * Shows a unit's service data and takes changes to it. Loading draws on two sources, the unit's
 * record and, for the note, the database. Storing has two targets as well: flags and the dial-up
 * number go to the record, while the reset to defaults and the note go to the application's
 * configuration.
 */
#include "KT_SETTINGS/windows/FactoryPage.h"

#include "KT_SETTINGS/database/UnitNote.h"
#include "KT_SETTINGS/document/SettingsTexts.h"
#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "common/DataExchange.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/text/StringFormat.h"
#include "resource_ids/SettingsIds.h"

#include <QLineEdit>

using namespace saplow::ids;

namespace {

// The field's whole width: a number that fills it has no terminator.
constexpr std::size_t kDialupNumberField = 32;

} // namespace

CFactoryPage::CFactoryPage() : CQuorlanPage(IDD_FACTORY) {}

void CFactoryPage::SetUpControls() {
    if (auto* dialup = GetDlgItemAs<QLineEdit>(IDC_DIALUP_NUMBER))
        dialup->setMaxLength(static_cast<int>(kDialupNumberField));
}

void CFactoryPage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    m_strTtff = platform::formatString("Last TTFF: %d \tAverageTTFF: %d (%d)", static_cast<int>(s.TTFF),
                                       static_cast<int>(s.AverageTTFF), static_cast<int>(s.TTFFCount));
    // The box starts clear on each load, so a reset asked for one unit is not carried over to the
    // next.
    m_nResetToDefaults = 0;
    m_nResetOdometer = s.ResetOdoTo0;
    m_nStolen = s.Stolen;
    // Going through c_str() ends the text at the first null character; substr then holds it to the
    // field's 32 characters.
    m_strDialupNumber = std::string(s.DialupNumber.c_str()).substr(0, kDialupNumberField);
    m_strFirmware = platform::formatString("%.1f", static_cast<double>(s.Firmware));
    m_strLastUpdate =
        quorlan::FormatSettingsDate(s.LastUpdate, s.CountryCode, [this](UINT id) { return Text(id); });
    CQuorlanApp* application = GetQuorlanApp();
    // Without an open database the note is taken as empty. The text read is kept in
    // m_strLoadedNotes beside the editable copy, because StoreToSettings passes both on.
    m_strLoadedNotes = application && application->GetDatabase().isOpen()
                           ? ReadUnitNote(application->GetDatabase(), s.SerialNumber)
                           : std::string();
    m_strNotes = m_strLoadedNotes;
    ShowValues();
}

void CFactoryPage::ExchangeControls(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_STOLEN, m_nStolen);
    DDX_Check(pDX, IDC_RESET_ODOMETER, m_nResetOdometer);
    DDX_Check(pDX, IDC_RESET_TO_DEFAULTS, m_nResetToDefaults);
    DDX_Check(pDX, IDC_RESET_TTFF, m_nResetTtff);
    DDX_Text(pDX, IDC_DIALUP_NUMBER, m_strDialupNumber);
    DDX_Text(pDX, IDC_NOTES, m_strNotes);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_LAST_UPDATE, m_strLastUpdate);
    DDX_Text(pDX, IDC_TTFF, m_strTtff);
}

void CFactoryPage::StoreToSettings() {
    CQuorlanApp* application = GetQuorlanApp();
    // Mode 0 stores nothing from this page, not even the requests in the configuration.
    if (!m_pDeviceSettings || !application || Mode() == 0)
        return;
    TorvaIISettings& s = *m_pDeviceSettings;
    CQuorlanConfig& config = *application->GetConfig();
    // The average and its count are zeroed together, since an average means nothing beside a count
    // from other readings. The last TTFF stays.
    if (m_nResetTtff) {
        s.AverageTTFF = 0;
        s.TTFFCount = 0;
        m_nResetTtff = 0;
    }
    // Written on every store, so clearing the box again withdraws the request.
    config.ResetToDefaults = m_nResetToDefaults;
    StoreEdited(IDC_RESET_ODOMETER, &TorvaIISettings::ResetOdoTo0, m_nResetOdometer);
    StoreEdited(IDC_STOLEN, &TorvaIISettings::Stolen, m_nStolen);
    StoreEdited(IDC_DIALUP_NUMBER, &TorvaIISettings::DialupNumber,
                m_strDialupNumber.substr(0, kDialupNumberField));
    StoreShown(IDC_NOTES, config.Note, m_strLoadedNotes, m_strNotes);
}

void CFactoryPage::OnClicked(int id) {
    if (id == IDC_STOLEN || id == IDC_RESET_ODOMETER || id == IDC_RESET_TO_DEFAULTS || id == IDC_RESET_TTFF)
        OnSettingChanged();
}

void CFactoryPage::OnEditChanged(int id) {
    if (id == IDC_NOTES) {
        // The mark is set before OnSettingChanged, so whatever that call sets off already finds
        // it.
        if (CQuorlanApp* application = GetQuorlanApp())
            application->GetConfig()->NoteChanged = TRUE;
        OnSettingChanged();
    } else if (id == IDC_DIALUP_NUMBER) {
        OnSettingChanged();
    }
}
