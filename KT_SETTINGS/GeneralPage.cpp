/*
 * Edits the general settings and, outside mode 0, chooses the unit by its serial number. Typing a
 * number runs OnSerialNumberChange, which loads the unit straight into the shared record and ends
 * in TakeLoadedUnit or UnloadUnit. Those two set the loaded flag, the device type, the title and
 * the status, after which the controls of all shown pages are updated. Distances are converted for
 * display, and the odometer returns to the record only if the user edited it.
 */
#include "KT_SETTINGS/GeneralPage.h"

#include "KT_SETTINGS/CQuorlanApp.h"
#include "KT_SETTINGS/HandlerGuard.h"
#include "KT_SETTINGS/MainWindow.h"
#include "KT_SETTINGS/SettingsTables.h"
#include "common/DataExchange.h"
#include "common/SerialNumberText.h"
#include "platform/mfc/ControlExchange.h"
#include "platform/odbc/DbError.h"
#include "platform/ui/CComboBox.h"

#include <cmath>

using namespace quorlan;

namespace {

constexpr UINT IDD_GENERAL = 104;
constexpr int kCountryCount = 29;
constexpr UINT IDS_FIRST_COUNTRY = 670;
constexpr UINT IDS_FIRST_DISPLAY = 500;
constexpr int kDisplayCount = 5;
constexpr UINT IDS_ODOMETER_MILES = 118;
constexpr UINT IDS_ODOMETER_KM = 120;
constexpr UINT IDS_FEET_INCHES_FORMAT = 329;
constexpr UINT IDS_FEET_INCHES_RANGE = 330;
constexpr float kMaxOdometer = 999999.9f;
constexpr float kMaxVehicleHeight = 10.0f;
constexpr UINT kSerialNumberLength = 9;
constexpr UINT IDS_SERIAL_NOT_KNOWN = 37211;
constexpr UINT IDS_NO_SETTINGS_ROW = 37212;
constexpr UINT IDS_READ_FAILED = 37213;

enum Control {
    SerialEdit = 1001,
    HomeCountry = 1044,
    CurrentCountry = 1045,
    TopSpeedLog = 1046,
    TopSpeed = 1047,
    OnlineDisplay = 1048,
    OfflineDisplay = 1049,
    Sticky = 1050,
    Odometer = 1051,
    VehicleProfile = 1005,
    VehicleHeight = 1073,
    SerialLabel = 1095,
    OdometerCaption = 1096,
};

void fillList(CComboBox list, UINT firstText, int count, const std::function<std::string(UINT)>& text) {
    list.ResetContent();
    for (int i = 0; i < count; ++i)
        list.AddString(text(firstText + static_cast<UINT>(i)));
}

} // namespace

CGeneralPage::CGeneralPage() : CQuorlanPage(IDD_GENERAL) {}

void CGeneralPage::SetUpControls() {
    const auto text = [this](UINT id) { return Text(id); };
    // Both country lists start at the same text, and the index is used directly as the country
    // code: code 0 shows text 670. The two display lists share their texts too, but their indexes
    // are translated to codes on load and store.
    fillList(CComboBox(GetDlgItem(HomeCountry)), IDS_FIRST_COUNTRY, kCountryCount, text);
    fillList(CComboBox(GetDlgItem(CurrentCountry)), IDS_FIRST_COUNTRY, kCountryCount, text);
    fillList(CComboBox(GetDlgItem(OfflineDisplay)), IDS_FIRST_DISPLAY, kDisplayCount, text);
    fillList(CComboBox(GetDlgItem(OnlineDisplay)), IDS_FIRST_DISPLAY, kDisplayCount, text);
    if (m_serialLabel.SubclassDlgItem(SerialLabel, this))
        m_serialLabel.SetFontBold(TRUE).SetFontSize(16);
}

void CGeneralPage::UpdateControls() {
    // The steps go from general to specific, and later ones override earlier ones. Enabling
    // everything last would reopen the fields that are locked below.
    const bool databaseMode = Mode() != 0;
    if (databaseMode)
        EnableAllControls(DeviceLoaded());
    ShowControls({SerialEdit}, databaseMode);
    // The serial number stays open even when no unit is loaded, since typing there is the way to
    // load one.
    EnableControls({SerialEdit}, databaseMode);
    // These controls are shown in mode 2 only; the bare numbers are ids of the same dialog.
    if (Mode() != 2)
        ShowControls({1052, 1053, TopSpeed, TopSpeedLog, Sticky, OfflineDisplay, OnlineDisplay, 1054, 1056,
                      1055, 1071, 1070, 1072, VehicleHeight, VehicleProfile, 1074, 1094},
                     false);
    // The serial number has two controls: a fixed label in mode 0 and an edit field in the others.
    ShowControls({SerialLabel}, !databaseMode);
    if (databaseMode)
        EnableControls({Odometer, TopSpeed}, false);
    // Stands last and without a condition, so the home country is locked in every mode.
    EnableControls({HomeCountry}, false);
}

void CGeneralPage::LoadFromSettings() {
    if (!m_pDeviceSettings)
        return;
    const TorvaIISettings& s = *m_pDeviceSettings;
    // Remembers the units the members are in, because the record's own units can change before the
    // values are loaded again.
    m_shownInMiles = InMiles();
    if (*m_shownInMiles) {
        m_strOdometerCaption = Text(IDS_ODOMETER_MILES);
        // Cutting the fraction loses distance: 621.4 miles are shown as 621, and converting that
        // back would not give the original kilometres. This is why StoreToSettings asks whether
        // the field was edited.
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
        m_nOfflineDisplay = DisplayCodeToIndex(s.DefaultOfflineDisplay);
        m_nOnlineDisplay = DisplayCodeToIndex(s.DefaultOnlineDisplay);
        m_nSticky = s.StickySelections;
        // The number goes to the edit field here and to the label in mode 0, matching the control
        // UpdateControls shows.
        m_strSerialNumber = FormatSerialNumber(s.SerialNumber);
    } else {
        m_strSerialLabel = FormatSerialNumber(s.SerialNumber);
    }
    m_nHomeCountry = s.CountryCode;
    m_nCurrentCountry = s.UserSelectedCountry;
    // From here on only what the user types counts as an edit, so the values just loaded are not
    // taken for one.
    ForgetEdits();
    ShowValues();
}

void CGeneralPage::ExchangeControls(CDataExchange* pDX) {
    DDX_CBIndex(pDX, HomeCountry, m_nHomeCountry);
    DDX_CBIndex(pDX, CurrentCountry, m_nCurrentCountry);
    DDX_CBIndex(pDX, VehicleProfile, m_nVehicleProfile);
    DDX_CBIndex(pDX, OfflineDisplay, m_nOfflineDisplay);
    DDX_CBIndex(pDX, OnlineDisplay, m_nOnlineDisplay);
    DDX_Check(pDX, TopSpeedLog, m_nTopSpeedLog);
    DDX_Check(pDX, Sticky, m_nSticky);
    DDX_Text(pDX, SerialLabel, m_strSerialLabel);
    DDX_Text(pDX, OdometerCaption, m_strOdometerCaption);
    DDX_TextDecimals(pDX, TopSpeed, m_fTopSpeed, 1);
    DDX_TextDecimals(pDX, Odometer, m_fOdometer, 1);
    DDV_MinMaxFloat(pDX, m_fOdometer, 0, kMaxOdometer);
    // Only the text differs between the branches. The member stays in the record's unit in both,
    // so the limit of 10 applies to the same quantity and the height is stored without conversion.
    if (ShownInMiles()) {
        DDX_FeetInches(pDX, VehicleHeight, m_fHeight, IDS_FEET_INCHES_FORMAT);
        DDV_FeetInches(pDX, m_fHeight, 0, kMaxVehicleHeight, IDS_FEET_INCHES_RANGE);
    } else {
        DDX_TextDecimals(pDX, VehicleHeight, m_fHeight, 1);
        DDV_MinMaxFloat(pDX, m_fHeight, 0, kMaxVehicleHeight);
    }
    if (Mode() != 0) {
        DDX_Text(pDX, SerialEdit, m_strSerialNumber);
        // Longer input is shortened to nine characters, the same limit OnSerialNumberChange
        // applies to the text it reads.
        if (pDX->m_bSaveAndValidate && m_strSerialNumber.size() > kSerialNumberLength)
            m_strSerialNumber.resize(kSerialNumberLength);
    }
}

void CGeneralPage::StoreToSettings() {
    // Outside modes 0 to 2 nothing is written.
    if (!m_pDeviceSettings || Mode() < 0 || Mode() > 2)
        return;
    TorvaIISettings& s = *m_pDeviceSettings;
    if (Mode() != 0) {
        s.TopSpeedLogEnable = m_nTopSpeedLog;
        // A list without a selection has a negative index, and the record then keeps its value.
        if (m_nVehicleProfile >= 0)
            s.VehicleProfile = m_nVehicleProfile;
        s.VehicleHeight = m_fHeight;
        // Only an index that has a display code is stored; otherwise the old display remains.
        if (const auto code = DisplayIndexToCode(m_nOfflineDisplay))
            s.DefaultOfflineDisplay = *code;
        if (const auto code = DisplayIndexToCode(m_nOnlineDisplay))
            s.DefaultOnlineDisplay = *code;
        s.StickySelections = m_nSticky;
        if (m_nHomeCountry >= 0)
            s.CountryCode = m_nHomeCountry;
    }
    // A shown odometer is rounded: it goes back only when the user typed one.
    if (WasEdited(Odometer))
        s.Odometer = ShownInMiles() ? m_fOdometer * kMilesToKm : m_fOdometer;
    // Stands outside the block above, so the current country can be changed in mode 0 as well.
    if (m_nCurrentCountry >= 0)
        s.UserSelectedCountry = m_nCurrentCountry;
}

void CGeneralPage::OnClicked(int id) {
    if (id == TopSpeedLog || id == Sticky)
        OnSettingChanged();
}

void CGeneralPage::OnSelectionChanged(int id) {
    if (id == HomeCountry || id == CurrentCountry || id == OnlineDisplay || id == OfflineDisplay ||
        id == VehicleProfile)
        OnSettingChanged();
}

void CGeneralPage::OnEditChanged(int id) {
    // A change of the serial number is not an ordinary setting: it replaces the whole record and
    // so bypasses OnSettingChanged.
    if (id == SerialEdit) {
        OnSerialNumberChange();
    } else if (id == VehicleHeight) {
        OnSettingChanged();
    } else if (id == Odometer) {
        OnSettingChanged();
        // Tells the rest of the application that the odometer was edited, apart from the general
        // change.
        if (CQuorlanApp* application = GetQuorlanApp())
            application->m_bOdometerChanged = TRUE;
    }
}

LRESULT CGeneralPage::OnReload() {
    // Loads the current unit again through the same path as typing. The flag makes TakeLoadedUnit
    // keep the pages and the focus as they are, and it must be cleared afterwards, or the next
    // typed number would not rebuild the pages.
    m_bReloading = true;
    RunUserHandler("CGeneralPage::OnReload", [this] { OnSerialNumberChange(); });
    m_bReloading = false;
    return 0;
}

void CGeneralPage::OnSerialNumberChange() {
    CQuorlanApp* application = GetQuorlanApp();
    // In mode 0 there is no serial number to type, and the record must not be replaced.
    if (!application || !m_pDeviceSettings || Mode() == 0)
        return;
    // Only the serial number is taken back: the other values may not fit a cleared record.
    m_strSerialNumber = GetDlgItemText(SerialEdit).substr(0, kSerialNumberLength);
    // OK is switched off before the record is touched, so it cannot be pressed for a unit that has
    // not loaded.
    if (CMainWindow* sheet = Sheet())
        sheet->EnableOk(false);
    // Pending actions belong to the unit shown until now and must not pass to the next one.
    application->GetConfig()->ClearPendingActions();
    // Starts as a failure because an exception leaves the variable unassigned, and the handler
    // below passes it on as the reason.
    SerialNumberLoad load = SerialNumberLoad::ReadFailed;
    try {
        load = LoadUnitBySerialNumber(application->GetDatabase(), m_strSerialNumber, *m_pDeviceSettings);
    } catch (const DbError&) {
        // The record was reset before the check failed: no unit stays loaded over it.
        UnloadUnit(load);
        // The controls are brought in line with the unloaded state before the exception leaves,
        // since the normal update at the end is not reached.
        UpdateAllControls();
        throw;
    }
    // For a number of the wrong length the field is left alone, so the user can go on typing. In
    // the other cases it receives the number that was used, which drops characters beyond the
    // ninth.
    if (load != SerialNumberLoad::WrongLength)
        SetDlgItemText(SerialEdit, m_strSerialNumber);
    if (load == SerialNumberLoad::Loaded)
        TakeLoadedUnit();
    else
        UnloadUnit(load);
    // Comes after the loaded flag and the device type are set, because the pages enable and show
    // their controls by them.
    UpdateAllControls();
}

void CGeneralPage::UpdateAllControls() {
    if (CMainWindow* sheet = Sheet())
        sheet->ForEachShownPage([](CQuorlanPage& page) { page.UpdateControls(); });
}

void CGeneralPage::TakeLoadedUnit() {
    // The application and the record are used unchecked; OnSerialNumberChange has tested both.
    CQuorlanApp* application = GetQuorlanApp();
    application->m_bDeviceLoaded = TRUE;
    // The type has to be in the configuration before the pages are rebuilt for it.
    application->GetConfig()->DeviceType = static_cast<LONG>(m_pDeviceSettings->DeviceType);
    CMainWindow* sheet = Sheet();
    if (!sheet)
        return;
    sheet->ShowStatus({});
    sheet->ShowUnitInTitle(m_strSerialNumber);
    // A newly typed unit may need other pages, so they are rebuilt and the focus moves on to the
    // online display. A reload concerns the same unit and leaves both alone.
    if (!m_bReloading) {
        sheet->RebuildPages(application->GetConfig()->DeviceType);
        if (QWidget* online = GetDlgItem(OnlineDisplay))
            online->setFocus();
    }
    // Follows the rebuilding, so that the pages now on show are the ones that read the new record.
    sheet->ForEachShownPage([](CQuorlanPage& page) { (void)page.OnSettingsReload(); });
}

void CGeneralPage::UnloadUnit(SerialNumberLoad why) {
    CQuorlanApp* application = GetQuorlanApp();
    // A record reset for a serial number that did not load must never be written.
    application->m_bDeviceLoaded = FALSE;
    // -1 is neither of the types 0 and 3 that the device page tells apart, so no type of an
    // earlier unit lingers.
    application->GetConfig()->DeviceType = -1;
    CMainWindow* sheet = Sheet();
    if (!sheet)
        return;
    // The flag and the type above are reset even without a window; only the title and the status
    // need one.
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
    // A wrong length is normal while a number is being typed, so the status is emptied rather than
    // showing an error. Loaded is listed to complete the switch; OnSerialNumberChange sends that
    // case to TakeLoadedUnit.
    case SerialNumberLoad::WrongLength:
    case SerialNumberLoad::Loaded:
        sheet->ShowStatus({});
        break;
    }
}
