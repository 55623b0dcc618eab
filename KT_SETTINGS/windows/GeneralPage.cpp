/*
 * Loads a unit by its typed serial number and shows and stores its general settings. In the
 * database modes, each change of the serial number goes through OnSerialNumberChange, which reads
 * the shared record anew and ends in TakeLoadedUnit or UnloadUnit; these set the application's
 * loaded flag and device type, and all shown pages then update their controls. In mode 0 the
 * serial number is only a label. Values pass between record and controls through members, with the
 * odometer converted when miles are shown.
 */
#include "KT_SETTINGS/windows/GeneralPage.h"

#include "KT_SETTINGS/document/SettingsTables.h"
#include "KT_SETTINGS/windows/CQuorlanApp.h"
#include "KT_SETTINGS/windows/HandlerGuard.h"
#include "KT_SETTINGS/windows/MainWindow.h"
#include "common/DataExchange.h"
#include "common/SerialNumberText.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/odbc/DbError.h"
#include "platform/ui/CComboBox.h"
#include "resource_ids/SettingsIds.h"

#include <cmath>

using namespace saplow::ids;
using namespace quorlan;

namespace {

constexpr int kCountryCount = 29;
constexpr int kDisplayCount = 5;
constexpr float kMaxOdometer = 999999.9f;
constexpr float kMaxVehicleHeight = 10.0f;
constexpr UINT kSerialNumberLength = 9;

// The texts must have consecutive ids in list order: with a count of 5, entries 0 to 4 take
// firstText to firstText + 4.
void fillList(CComboBox list, UINT firstText, int count, const std::function<std::string(UINT)>& text) {
    list.ResetContent();
    for (int i = 0; i < count; ++i)
        list.AddString(text(firstText + static_cast<UINT>(i)));
}

} // namespace

CGeneralPage::CGeneralPage() : CQuorlanPage(IDD_GENERAL) {}

void CGeneralPage::SetUpControls() {
    const auto text = [this](UINT id) { return Text(id); };
    // A position in the country lists is itself the country code in the record, loaded and stored
    // without a table. Reordering these texts would change the meaning of stored codes.
    fillList(CComboBox(GetDlgItem(IDC_HOME_COUNTRY)), IDS_FIRST_COUNTRY, kCountryCount, text);
    fillList(CComboBox(GetDlgItem(IDC_CURRENT_COUNTRY)), IDS_FIRST_COUNTRY, kCountryCount, text);
    fillList(CComboBox(GetDlgItem(IDC_OFFLINE_DISPLAY)), IDS_FIRST_DISPLAY, kDisplayCount, text);
    fillList(CComboBox(GetDlgItem(IDC_ONLINE_DISPLAY)), IDS_FIRST_DISPLAY, kDisplayCount, text);
    if (m_serialLabel.SubclassDlgItem(IDC_SERIAL_NUMBER_TEXT, this))
        m_serialLabel.SetFontBold(TRUE).SetFontSize(16);
}

void CGeneralPage::UpdateControls() {
    const bool databaseMode = Mode() != 0;
    // This comes first because the later calls make exceptions to it. With no unit loaded it
    // disables everything, and the serial number must then be enabled again or the user could not
    // enter one.
    if (databaseMode)
        EnableAllControls(DeviceLoaded());
    ShowControls({IDC_SERIAL_NUMBER}, databaseMode);
    EnableControls({IDC_SERIAL_NUMBER}, databaseMode);
    if (Mode() != 2)
        ShowControls({IDC_TOP_SPEED_GROUP, IDC_DISPLAY_GROUP, IDC_TOP_SPEED, IDC_TOP_SPEED_LOG,
                      IDC_STICKY_SELECTION, IDC_OFFLINE_DISPLAY, IDC_ONLINE_DISPLAY, IDC_TOP_SPEED_LABEL,
                      IDC_OFFLINE_DISPLAY_LABEL, IDC_ONLINE_DISPLAY_LABEL, IDC_VEHICLE_PROFILE_LABEL,
                      IDC_VEHICLE_GROUP, IDC_VEHICLE_HEIGHT_LABEL, IDC_VEHICLE_HEIGHT, IDC_VEHICLE_PROFILE,
                      IDC_VEHICLE_HEIGHT_UNIT, IDC_TOP_SPEED_UNIT},
                     false);
    ShowControls({IDC_SERIAL_NUMBER_TEXT}, !databaseMode);
    // Must stay after EnableAllControls, which would otherwise make these two editable whenever a
    // unit is loaded.
    if (databaseMode)
        EnableControls({IDC_ODOMETER, IDC_TOP_SPEED}, false);
    EnableControls({IDC_HOME_COUNTRY}, false);
}

void CGeneralPage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    m_shownInMiles = InMiles();
    if (*m_shownInMiles) {
        m_strOdometerCaption = Text(IDS_ODOMETER_MILES);
        // Whole miles only: 100 km is about 62.1 miles and shows as 62. Converted back, 62 miles
        // is about 99.8 km, so storing an untouched value would lower the odometer.
        m_fOdometer = std::trunc(s.Odometer * kKmToMiles);
        m_fTopSpeed = s.TopSpeed * kKmToMiles;
    } else {
        m_strOdometerCaption = Text(IDS_ODOMETER_KM);
        m_fOdometer = s.Odometer;
        m_fTopSpeed = s.TopSpeed;
    }
    m_fHeight = s.VehicleHeight;
    if (Mode() != 0) {
        m_nTopSpeedLog = s.TopSpeedLogEnable;
        m_fTopSpeed = s.TopSpeed;
        m_nVehicleProfile = s.VehicleProfile;
        // Display codes are not list positions, so they are translated here and back again in
        // StoreToSettings.
        m_nOfflineDisplay = DisplayCodeToIndex(s.DefaultOfflineDisplay);
        m_nOnlineDisplay = DisplayCodeToIndex(s.DefaultOnlineDisplay);
        m_nSticky = s.StickySelections;
        m_strSerialNumber = FormatSerialNumber(s.SerialNumber);
    } else {
        m_strSerialLabel = FormatSerialNumber(s.SerialNumber);
    }
    m_nHomeCountry = s.CountryCode;
    m_nCurrentCountry = s.UserSelectedCountry;
    ShowValues();
}

void CGeneralPage::ExchangeControls(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_HOME_COUNTRY, m_nHomeCountry);
    DDX_CBIndex(pDX, IDC_CURRENT_COUNTRY, m_nCurrentCountry);
    DDX_CBIndex(pDX, IDC_VEHICLE_PROFILE, m_nVehicleProfile);
    DDX_CBIndex(pDX, IDC_OFFLINE_DISPLAY, m_nOfflineDisplay);
    DDX_CBIndex(pDX, IDC_ONLINE_DISPLAY, m_nOnlineDisplay);
    DDX_Check(pDX, IDC_TOP_SPEED_LOG, m_nTopSpeedLog);
    DDX_Check(pDX, IDC_STICKY_SELECTION, m_nSticky);
    DDX_Text(pDX, IDC_SERIAL_NUMBER_TEXT, m_strSerialLabel);
    DDX_Text(pDX, IDC_ODOMETER_LABEL, m_strOdometerCaption);
    DDX_TextDecimals(pDX, IDC_TOP_SPEED, m_fTopSpeed, 1);
    DDX_TextDecimals(pDX, IDC_ODOMETER, m_fOdometer, 1);
    if (Validates(pDX, IDC_ODOMETER))
        DDV_MinMaxFloat(pDX, m_fOdometer, 0, kMaxOdometer);
    // Both branches exchange the same member, so the height needs no conversion on load or store
    // as the odometer does. The branch here must match the one for the range check below.
    if (ShownInMiles())
        DDX_FeetInches(pDX, IDC_VEHICLE_HEIGHT, m_fHeight, IDS_FEET_INCHES_FORMAT);
    else
        DDX_TextDecimals(pDX, IDC_VEHICLE_HEIGHT, m_fHeight, 1);
    if (Validates(pDX, IDC_VEHICLE_HEIGHT)) {
        if (ShownInMiles())
            DDV_FeetInches(pDX, m_fHeight, 0, kMaxVehicleHeight, IDS_FEET_INCHES_RANGE);
        else
            DDV_MinMaxFloat(pDX, m_fHeight, 0, kMaxVehicleHeight);
    }
    if (Mode() != 0) {
        DDX_Text(pDX, IDC_SERIAL_NUMBER, m_strSerialNumber);
        // Cut only when reading from the control: "1234567890" is kept as "123456789".
        if (pDX->m_bSaveAndValidate && m_strSerialNumber.size() > kSerialNumberLength)
            m_strSerialNumber.resize(kSerialNumberLength);
    }
}

void CGeneralPage::StoreToSettings() {
    if (!m_pDeviceSettings || Mode() < 0 || Mode() > 2)
        return;
    if (Mode() != 0) {
        StoreEdited(IDC_TOP_SPEED_LOG, &TorvaIISettings::TopSpeedLogEnable, m_nTopSpeedLog);
        // An index of -1 means that nothing is selected. Skipping it keeps -1 out of the record,
        // which retains its former value; the two country lists are treated alike.
        if (m_nVehicleProfile >= 0)
            StoreEdited(IDC_VEHICLE_PROFILE, &TorvaIISettings::VehicleProfile, m_nVehicleProfile);
        StoreEdited(IDC_VEHICLE_HEIGHT, &TorvaIISettings::VehicleHeight, m_fHeight);
        // A position with no display code yields no value, and the record's code is then left
        // alone.
        if (const auto code = DisplayIndexToCode(m_nOfflineDisplay))
            StoreEdited(IDC_OFFLINE_DISPLAY, &TorvaIISettings::DefaultOfflineDisplay, *code);
        if (const auto code = DisplayIndexToCode(m_nOnlineDisplay))
            StoreEdited(IDC_ONLINE_DISPLAY, &TorvaIISettings::DefaultOnlineDisplay, *code);
        StoreEdited(IDC_STICKY_SELECTION, &TorvaIISettings::StickySelections, m_nSticky);
        if (m_nHomeCountry >= 0)
            StoreEdited(IDC_HOME_COUNTRY, &TorvaIISettings::CountryCode, m_nHomeCountry);
    }
    // A shown odometer is rounded: it goes back only when the user typed one.
    StoreEdited(IDC_ODOMETER, &TorvaIISettings::Odometer,
                ShownInMiles() ? m_fOdometer * kMilesToKm : m_fOdometer);
    if (m_nCurrentCountry >= 0)
        StoreEdited(IDC_CURRENT_COUNTRY, &TorvaIISettings::UserSelectedCountry, m_nCurrentCountry);
}

void CGeneralPage::OnClicked(int id) {
    if (id == IDC_TOP_SPEED_LOG || id == IDC_STICKY_SELECTION)
        OnSettingChanged();
}

void CGeneralPage::OnSelectionChanged(int id) {
    if (id == IDC_HOME_COUNTRY || id == IDC_CURRENT_COUNTRY || id == IDC_ONLINE_DISPLAY ||
        id == IDC_OFFLINE_DISPLAY || id == IDC_VEHICLE_PROFILE)
        OnSettingChanged();
}

void CGeneralPage::OnEditChanged(int id) {
    if (id == IDC_SERIAL_NUMBER) {
        OnSerialNumberChange();
    } else if (id == IDC_VEHICLE_HEIGHT) {
        OnSettingChanged();
    } else if (id == IDC_ODOMETER) {
        OnSettingChanged();
        if (CQuorlanApp* application = GetQuorlanApp())
            application->m_bOdometerChanged = TRUE;
    }
}

// Reads the unit named in the serial number field again. While m_bReloading is set, TakeLoadedUnit
// neither rebuilds the pages nor moves the focus. The guard reports a failed read instead of
// passing it on, so the flag is cleared afterwards.
LRESULT CGeneralPage::OnReload() {
    m_bReloading = true;
    RunUserHandler("CGeneralPage::OnReload", [this] { OnSerialNumberChange(); });
    m_bReloading = false;
    return 0;
}

void CGeneralPage::OnSerialNumberChange() {
    CQuorlanApp* application = GetQuorlanApp();
    if (!application || !m_pDeviceSettings || Mode() == 0)
        return;
    // Only the serial number is taken back: the other values may not fit a cleared record.
    m_strSerialNumber = GetDlgItemText(IDC_SERIAL_NUMBER).substr(0, kSerialNumberLength);
    if (CMainWindow* sheet = Sheet())
        sheet->EnableOk(false);
    // Actions still pending belong to the unit shown until now, so they are dropped before another
    // can take its place, even if the load then fails.
    application->GetConfig()->ClearPendingActions();
    // Starts as ReadFailed because a throw leaves it unassigned, and the catch block passes it to
    // UnloadUnit to choose the status text.
    SerialNumberLoad load = SerialNumberLoad::ReadFailed;
    try {
        load = LoadUnitBySerialNumber(application->GetDatabase(), m_strSerialNumber, *m_pDeviceSettings);
    } catch (const DbError&) {
        // The record was reset before the check failed: no unit stays loaded over it.
        UnloadUnit(load);
        UpdateAllControls();
        // Passed on only once the pages show that no unit is loaded, so the message appears over a
        // consistent window.
        throw;
    }
    // A tenth typed character is removed from the field here, as only the first nine were taken. A
    // text of the wrong length is left as typed, so an unfinished entry is not rewritten under the
    // user.
    if (load != SerialNumberLoad::WrongLength)
        SetDlgItemText(IDC_SERIAL_NUMBER, m_strSerialNumber);
    if (load == SerialNumberLoad::Loaded)
        TakeLoadedUnit();
    else
        UnloadUnit(load);
    UpdateAllControls();
}

void CGeneralPage::UpdateAllControls() {
    if (CMainWindow* sheet = Sheet())
        sheet->ForEachShownPage([](CQuorlanPage& page) { page.UpdateControls(); });
}

// Runs only after a successful load. The device type is set before RebuildPages, which needs it,
// and the pages are rebuilt before the reload loop, so that the loop reaches the new set.
void CGeneralPage::TakeLoadedUnit() {
    CQuorlanApp* application = GetQuorlanApp();
    application->m_bDeviceLoaded = TRUE;
    application->GetConfig()->DeviceType = static_cast<LONG>(m_pDeviceSettings->DeviceType);
    CMainWindow* sheet = Sheet();
    if (!sheet)
        return;
    sheet->ShowStatus({});
    sheet->ShowUnitInTitle(m_strSerialNumber);
    if (!m_bReloading) {
        sheet->RebuildPages(application->GetConfig()->DeviceType);
        if (QWidget* online = GetDlgItem(IDC_ONLINE_DISPLAY))
            online->setFocus();
    }
    sheet->ForEachShownPage([](CQuorlanPage& page) { (void)page.OnSettingsReload(); });
}

void CGeneralPage::UnloadUnit(SerialNumberLoad why) {
    CQuorlanApp* application = GetQuorlanApp();
    // A record reset for a serial number that did not load must never be written.
    application->m_bDeviceLoaded = FALSE;
    // -1 stands for no unit; TakeLoadedUnit puts the real type back.
    application->GetConfig()->DeviceType = -1;
    CMainWindow* sheet = Sheet();
    if (!sheet)
        return;
    sheet->ShowUnitInTitle({});
    switch (why) {
    case SerialNumberLoad::Rejected:
        sheet->ShowStatus(Text(IDS_SERIAL_NOT_KNOWN));
        break;
    case SerialNumberLoad::NoSettingsRow:
        sheet->ShowStatus(Text(IDS_NO_SETTINGS_ROW));
        break;
    case SerialNumberLoad::ReadFailed:
        sheet->ShowStatus(Text(IDS_READ_FAILED));
        break;
    // A wrong length is the normal state while a number is being typed, so it clears the status
    // instead of reporting an error. Loaded is not passed here by OnSerialNumberChange, which
    // sends it to TakeLoadedUnit.
    case SerialNumberLoad::WrongLength:
    case SerialNumberLoad::Loaded:
        sheet->ShowStatus({});
        break;
    }
}
