/*
 * Merges a unit's record into its database copy and hands the stored result back. MergeSettings
 * works on a local copy, read from the database or newly created, and lays the unit's firmware,
 * user settings, mileage and top speed over it in that order. It then writes the copy and reads it
 * back into the unit's record. A step that fails ends the merge with FALSE, so nothing after it
 * runs.
 */
#include "database/SettingsMerge.h"

#include "common/SmallHelpers.h"
#include "common/Utility.h"
#include "database/SettingsProcedures.h"
#include "database/SettingsRead.h"
#include "database/SettingsRowExchange.h"
#include "database/SettingsWrite.h"
#include "database/TopSpeedLog.h"
#include "platform/text/StringFormat.h"

#include <algorithm>

using platform::odbc::OdbcConnection;

namespace {

constexpr std::size_t kUserModified = 3; // of SpareSettings: DeviceFlag1 to DeviceFlag3, then UserModified
constexpr float kSmallestTotal = 0.1f;

// 0.09 becomes 0 and 0.1 stays; a negative total becomes 0 too.
float CountedTotal(float total) {
    return total < kSmallestTotal ? 0.0f : total;
}

void TakeMileage(const TorvaIISettings& unit, TorvaIISettings& working) {
    // The unit's totals replace the database's; they are not added to them.
    working.BussinessTotal = CountedTotal(unit.BussinessTotal);
    working.CommuntingTotal = CountedTotal(unit.CommuntingTotal);
    working.PrivateTotal = CountedTotal(unit.PrivateTotal);
}

// Firmware from 1.0 up to 1.5 kept no reliable mileage.
bool KeepsNoMileage(float firmware) {
    // 1.0 and 1.4 qualify, 0.9 and 1.5 do not.
    return firmware >= 1.0f && firmware < 1.5f;
}

// 'R' 0, 'M' 3, any other 0.
LONG CreatedDeviceType(DWORD serialNumber) {
    // The top byte of the serial number holds the letter: 0x4D000001 shifted by 24 gives 0x4D,
    // which is 'M', so the type is 3.
    return (serialNumber >> 24) == 'M' ? 3 : 0;
}

} // namespace

float TorvaIISettings_FirmwareFromDetailsGet(const DevDetails& details, const char* tag) {
    const std::string prefix = std::string(tag) + "TorvaIISettings_FirmwareFromDetailsGet:";
    LogMessage(prefix + "START", TRACE_DEBUG3);
    // Dividing by 10.0 keeps the fraction that an integer division would drop: major 1 and minor 4
    // give 1.4, minor 12 gives 2.2.
    const auto firmware =
        static_cast<float>(RoundTo(details.dwFirmwareMajor + details.dwFirmwareMinor / 10.0, 1));
    LogMessage(prefix + "END", TRACE_DEBUG3);
    return firmware;
}

BOOL CreateSettingsIfMissing(OdbcConnection& database, const DevDetails& details,
                             TorvaIISettings& deviceSettings, TorvaIISettings& workingSettings,
                             LONG countryCodeTemplate, std::string& /*errorText*/) {
    const DWORD serial = details.dwSerialNumber;
    // FALSE here means the read failed, not that the row is missing, so nothing is created.
    if (!ReadSettings(database, serial, workingSettings, FALSE)) {
        return FALSE;
    }
    // A read that found no settings row leaves the record without its device key.
    if (workingSettings.ID_Device != 0) {
        return TRUE;
    }
    CCallCreateNewTorvaIISettings create(&database);
    create.m_SerialNumber = platform::formatString("%u", serial);
    create.m_CountryCodeTemplate = countryCodeTemplate;
    create.m_DeviceType = CreatedDeviceType(serial);
    // It tells the user itself when it fails; the read below then finds no row.
    (void)create.Execute();
    // Reading again both proves that the row exists and fills the working copy with the values it
    // was created with.
    if (!ReadSettings(database, serial, workingSettings, FALSE) || workingSettings.ID_Device == 0) {
        return FALSE;
    }
    // Reached only for a row created just now; an existing row has returned above with the unit's
    // record untouched.
    deviceSettings.IgnoreDeviceSettingsUpdate = 1;
    return TRUE;
}

BOOL MergeSettings(OdbcConnection& database, TorvaIISettings& deviceSettings, const DevDetails& details,
                   LONG countryCodeTemplate, std::string& errorText) {
    TorvaIISettings working;
    // A non-zero ID_Device counts as a row found, so the record must not start with a leftover
    // key.
    ResetSettingsRecord(working);
    if (!CreateSettingsIfMissing(database, details, deviceSettings, working, countryCodeTemplate,
                                 errorText)) {
        return FALSE;
    }
    working.Firmware = TorvaIISettings_FirmwareFromDetailsGet(details, "MergeSettings:");
    // The unit's settings win only if its user changed them and the database copy is not marked to
    // ignore them; otherwise the database's stay. Mileage is taken in either case.
    if (deviceSettings.SpareSettings[kUserModified] != 0 && working.IgnoreDeviceSettingsUpdate == 0) {
        TakeUnitSettings(deviceSettings, working);
    }
    TakeMileage(deviceSettings, working);
    working.SpareSettings.fill(0);
    // Cleared only now, because the test above still needed the mark.
    working.IgnoreDeviceSettingsUpdate = 0;
    if (working.TopSpeedLogEnable != 0) {
        try {
            InsertTopSpeed(platform::formatString("%u", details.dwSerialNumber),
                           static_cast<int>(deviceSettings.TopSpeed), database);
        } catch (const DbError& error) {
            errorText += "\nCouldn't log top speed - " + error.m_strError;
            return FALSE;
        }
        // The higher speed stays: 120 stored and 95 from the unit leave 120. The log entry above
        // takes the unit's own speed without its fraction.
        working.TopSpeed = std::max(working.TopSpeed, deviceSettings.TopSpeed);
    }
    // Has to follow TakeMileage, which would otherwise put the unit's totals back.
    if (KeepsNoMileage(working.Firmware)) {
        working.BussinessTotal = working.CommuntingTotal = working.PrivateTotal = 0;
    }
    if (!WriteAllSettings(database, details.dwSerialNumber, working, errorText)) {
        return FALSE;
    }
    return ReadSettings(database, details.dwSerialNumber, deviceSettings, TRUE);
}
