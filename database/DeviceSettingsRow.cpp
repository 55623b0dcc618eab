/*
 * Moves one unit's settings between the database, a plain DeviceSettingsRow and the unit's block.
 * Reading opens a recordset, creates the unit if it is missing, queries again and then lays the
 * day's sunrise and sunset over the row. Writing first merges the block into the row and then
 * hands the whole row to the update procedure. A row has to be read before it is written, because
 * its setting ID, country code and update counter come from that read. Two tables of member
 * pointers drive the copying in both directions.
 */
#include "database/DeviceSettingsRow.h"

#include "database/DeviceQueries.h"
#include "database/DeviceSettingsProcedures.h"
#include "database/OneValueLookups.h"
#include "database/TorvaSettingsLayout.h"
#include "platform/LittleEndian.h"
#include "platform/clock/Clock.h"
#include "platform/odbc/DbError.h"
#include "platform/text/StringFormat.h"

using platform::odbc::OdbcConnection;

namespace {

// A NULL in this column marks a row written before the unit had radar settings.
bool HasNoRadarSettings(const CDeviceSettings& settings) {
    // NULL arrives as a reserved int value, and this one column decides for all the radar and
    // phone columns together.
    return settings.m_RadarMuteSpeed == platform::odbc::kIntPseudoNull;
}

// The whole numbers a row and the recordsets carry alike, whichever way they go.
struct IntColumn {
    int DeviceSettingsRow::*row;
    // Points into the base class that the recordset and the update call share, so one table serves
    // both reading and writing.
    int FirstGenerationRowMembers::*recordset;
};
// An int column added here is copied on read and on write. Volume is left out although it is an
// int, because the write limits it first.
constexpr IntColumn kGeneralColumns[] = {
    {&DeviceSettingsRow::GrnDay, &FirstGenerationRowMembers::m_GrnDay},
    {&DeviceSettingsRow::RedDay, &FirstGenerationRowMembers::m_RedDay},
    {&DeviceSettingsRow::AmberDay, &FirstGenerationRowMembers::m_AmberDay},
    {&DeviceSettingsRow::GrnNight, &FirstGenerationRowMembers::m_GrnNight},
    {&DeviceSettingsRow::RedNight, &FirstGenerationRowMembers::m_RedNight},
    {&DeviceSettingsRow::AmberNight, &FirstGenerationRowMembers::m_AmberNight},
    {&DeviceSettingsRow::Dawn, &FirstGenerationRowMembers::m_Dawn},
    {&DeviceSettingsRow::Dusk, &FirstGenerationRowMembers::m_Dusk},
    {&DeviceSettingsRow::TestProg, &FirstGenerationRowMembers::m_TestProg},
    {&DeviceSettingsRow::CountDown, &FirstGenerationRowMembers::m_CountDown},
    {&DeviceSettingsRow::Sats, &FirstGenerationRowMembers::m_Sats},
    {&DeviceSettingsRow::Packet, &FirstGenerationRowMembers::m_Packet},
    {&DeviceSettingsRow::Range, &FirstGenerationRowMembers::m_Range},
    {&DeviceSettingsRow::SpeedSensitive, &FirstGenerationRowMembers::m_SpeedSensitive},
    {&DeviceSettingsRow::TopSpeed, &FirstGenerationRowMembers::m_TopSpeed},
    {&DeviceSettingsRow::Use9, &FirstGenerationRowMembers::m_Use9},
    {&DeviceSettingsRow::Stolen, &FirstGenerationRowMembers::m_Stolen},
    {&DeviceSettingsRow::NextUser, &FirstGenerationRowMembers::m_NextUser},
    {&DeviceSettingsRow::UserMax, &FirstGenerationRowMembers::m_UserMax},
    {&DeviceSettingsRow::DateStamp, &FirstGenerationRowMembers::m_DateStamp},
    {&DeviceSettingsRow::PacketSize, &FirstGenerationRowMembers::m_PacketSize},
    {&DeviceSettingsRow::Euro, &FirstGenerationRowMembers::m_Euro},
};
// Kept apart from the general columns because a read copies these only when the row has radar
// settings, and uses SetRadarDefaults otherwise.
constexpr IntColumn kRadarColumns[] = {
    {&DeviceSettingsRow::RadarMuteSpeed, &FirstGenerationRowMembers::m_RadarMuteSpeed},
    {&DeviceSettingsRow::StealthSpeed, &FirstGenerationRowMembers::m_StealthSpeed},
    {&DeviceSettingsRow::X_Threshold, &FirstGenerationRowMembers::m_X_Threshold},
    {&DeviceSettingsRow::K_Threshold, &FirstGenerationRowMembers::m_K_Threshold},
    {&DeviceSettingsRow::Ka_Threshold, &FirstGenerationRowMembers::m_Ka_Threshold},
    {&DeviceSettingsRow::X_Band, &FirstGenerationRowMembers::m_X_Band},
    {&DeviceSettingsRow::X_BandSound, &FirstGenerationRowMembers::m_X_BandSound},
    {&DeviceSettingsRow::K_Band, &FirstGenerationRowMembers::m_K_Band},
    {&DeviceSettingsRow::K_BandSound, &FirstGenerationRowMembers::m_K_BandSound},
    {&DeviceSettingsRow::Ka_Band, &FirstGenerationRowMembers::m_Ka_Band},
    {&DeviceSettingsRow::Ka_BandSound, &FirstGenerationRowMembers::m_Ka_BandSound},
    {&DeviceSettingsRow::Firmware, &FirstGenerationRowMembers::m_Firmware},
};

void CopyToRow(std::span<const IntColumn> columns, const FirstGenerationRowMembers& from,
               DeviceSettingsRow& row) {
    for (const IntColumn& column : columns) {
        row.*column.row = from.*column.recordset;
    }
}

void CopyFromRow(std::span<const IntColumn> columns, const DeviceSettingsRow& row,
                 FirstGenerationRowMembers& to) {
    for (const IntColumn& column : columns) {
        to.*column.recordset = row.*column.row;
    }
}

// The fields set one by one are those the int table cannot hold, such as strings and LONG keys,
// together with Volume.
void CopyGeneralColumns(const CDeviceSettings& s, DeviceSettingsRow& row) {
    row.ID_Setting = s.m_ID_Setting;
    row.ID_Country = s.m_ID_Country;
    row.CountryCode = s.m_CountryCode;
    row.SerialNumber = s.m_SerialNumber;
    row.Volume = s.m_Volume;
    CopyToRow(kGeneralColumns, s, row);
    row.LastUpdate = s.m_LastUpdate;
    row.UpdatedBy = s.m_UpdatedBy;
    row.UpdatePurpose = s.m_UpdatePurpose;
    row.UpdateCounter = s.m_UpdateCounter;
}

void CopyRadarColumns(const CDeviceSettings& s, DeviceSettingsRow& row) {
    CopyToRow(kRadarColumns, s, row);
    row.PhoneA = s.m_PhoneA;
    row.PhoneB = s.m_PhoneB;
}

// Replaces every radar and phone column, so that no reserved NULL value gets into the row and from
// there into a block or an update.
void SetRadarDefaults(DeviceSettingsRow& row) {
    row.RadarMuteSpeed = 0;
    row.StealthSpeed = 10;
    row.X_Threshold = 2;
    row.K_Threshold = 0;
    row.Ka_Threshold = 0;
    row.X_Band = row.X_BandSound = row.K_Band = row.K_BandSound = row.Ka_Band = row.Ka_BandSound = 1;
    row.Firmware = 0;
    row.PhoneA.clear();
    row.PhoneB.clear();
}

// Has to run after the general columns are copied, or they would overwrite the day's values. Each
// time is looked up and replaced on its own, so a missing sunset still lets the sunrise through.
void ReadSunriseAndSunset(OdbcConnection& database, DeviceSettingsRow& row) {
    const LookupWhere today{{"DayOfYear", LONG{SunriseDayOfYear(platform::clock().now())}}};
    const DbVariant sunrise = SelectValue(database, "Sunrise", "Sunrise", today);
    // An empty result leaves the stored Dawn in place, for example the 310 that a newly created
    // unit gets.
    if (!std::holds_alternative<std::monostate>(sunrise)) {
        row.Dawn = LongOf(sunrise);
    }
    const DbVariant sunset = SelectValue(database, "Sunset", "Sunrise", today);
    if (!std::holds_alternative<std::monostate>(sunset)) {
        row.Dusk = LongOf(sunset);
    }
}

void TakeBlockValues(std::span<const BYTE, kTorvaSettingsSize> block, DeviceSettingsRow& row) {
    using namespace torva_settings;
    // The same offset table that TransformDeviceSettings writes from, so both directions agree on
    // where each setting lies.
    for (const ByteField& taken : kByteFields) {
        row.*taken.field = block[taken.offset];
    }
    for (std::size_t bit = 0; bit < kBandFlagBits.size(); ++bit) {
        // Bit n belongs to entry n of kBandFlagBits: a flags byte of 5 (binary 101) sets entries 0
        // and 2 to 1 and the others to 0.
        row.*kBandFlagBits[bit] = (block[kBandFlagsByte] >> bit) & 1;
    }
    row.NextUser = ReadLe16(block, kNextUserWord);
}

void TakeTopSpeed(std::span<const BYTE, kTorvaSettingsSize> block, DeviceSettingsRow& row) {
    const BYTE speed = block[torva_settings::kTopSpeedByte];
    // The stored top speed can only rise here: a block speed of 90 leaves a row value of 120
    // alone, while 130 replaces it.
    if (torva_settings::IsRecordedTopSpeed(speed) && speed > row.TopSpeed) {
        row.TopSpeed = speed;
    }
}

} // namespace

int SunriseDayOfYear(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0, so 15 March gives 2 * 30 + 15 = 75.
    return local.tm_mon * 30 + local.tm_mday;
}

BOOL ReadDeviceSettingsRow(DWORD serialNumber, DeviceSettingsRow& row, OdbcConnection& database) {
    BOOL found = FALSE;
    {
        // The enclosing block destroys the recordset before the sunrise lookups run on the same
        // connection.
        CDeviceSettings settings(&database);
        settings.m_strFilter = platform::formatString(device_statements::kDeviceSettingsFilter, serialNumber);
        settings.Open(ServerRecordset::dynaset, nullptr, ServerRecordset::none);
        // An ID of 0 is taken to mean that no row matched the serial number.
        if (settings.m_ID_Device == 0) {
            // A row that could not be made is seen missing by the requery below.
            (void)CreateDeviceWithDefaults(serialNumber, database);
        }
        // Runs whether or not a unit was created; after a creation it is what brings the new row
        // into the recordset.
        settings.Requery();
        if (settings.m_ID_Device != 0) {
            CopyGeneralColumns(settings, row);
            if (HasNoRadarSettings(settings)) {
                SetRadarDefaults(row);
            } else {
                CopyRadarColumns(settings, row);
            }
            found = TRUE;
        }
    }
    ReadSunriseAndSunset(database, row);
    return found;
}

// The procedure gets a complete set of starting values. Radar settings are not among them; a read
// supplies those through SetRadarDefaults when their column is NULL.
BOOL CreateDeviceWithDefaults(DWORD serialNumber, OdbcConnection& database) {
    CCallCreateNewDeviceIdAndSettings create(&database);
    create.m_SerialNumber = platform::formatString("%u", serialNumber);
    // A new unit belongs to the country whose Code is 0. The key stored is that country's
    // ID_Country, not the code itself.
    create.m_ID_Country = LongOf(SelectValue(database, "ID_Country", "Countries", {{"Code", LONG{0}}}));
    create.m_Volume = 30;
    create.m_GrnDay = create.m_RedDay = create.m_AmberDay = 114;
    create.m_GrnNight = create.m_RedNight = create.m_AmberNight = 13;
    // Dawn and Dusk are fallbacks, which a read replaces when the sunrise table has values for the
    // day.
    create.m_Dawn = 310;
    create.m_Dusk = 1193;
    create.m_TestProg = 0;
    create.m_CountDown = 1;
    create.m_Sats = create.m_Packet = 0;
    create.m_Range = 6;
    create.m_SpeedSensitive = create.m_TopSpeed = create.m_Use9 = create.m_Stolen = create.m_NextUser = 0;
    create.m_UserMax = 2499;
    create.m_DateStamp = 0;
    create.m_PacketSize = 40;
    create.m_LastUpdate = platform::clock().now();
    create.m_UpdatedBy = "System";
    create.m_UpdatePurpose = "Created";
    create.m_UpdateCounter = create.m_Euro = 0;
    create.Execute();
    return TRUE;
}

BOOL WriteDeviceSettingsRow(std::span<const BYTE, kTorvaSettingsSize> block, OdbcConnection& database,
                            DeviceSettingsRow& row) {
    // Only a take-over byte of 1 lets the unit's settings replace the server's.
    // TransformDeviceSettings clears the byte, so a block it has filled is not taken until the
    // byte is 1 again.
    if (block[torva_settings::kTakeOverByte] == 1) {
        TakeBlockValues(block, row);
    }
    // Done whatever the take-over byte says, so a higher top speed is kept even when the unit's
    // other settings are not taken.
    TakeTopSpeed(block, row);

    // Without the country's key the row would be stored under country 0.
    const DbVariant country = SelectValue(database, "ID_Country", "Countries", {{"Code", row.CountryCode}});
    // Anything but a LONG ends the write here, and std::get below relies on that. The values
    // already taken from the block stay in the caller's row.
    if (!std::holds_alternative<LONG>(country)) {
        return FALSE;
    }
    CCallUpdateDeviceSettings update(&database);
    update.m_ID_Setting = row.ID_Setting;
    update.m_ID_Country = std::get<LONG>(country);
    // A volume above 60 is sent as 50: 75 becomes 50, while 60 passes unchanged. The row itself
    // keeps its own value.
    update.m_Volume = row.Volume > 60 ? 50 : row.Volume;
    CopyFromRow(kGeneralColumns, row, update);
    // Defaults that SetRadarDefaults put into the row are sent too, just like values that were
    // read.
    CopyFromRow(kRadarColumns, row, update);
    update.m_LastUpdate = platform::clock().now();
    update.m_UpdatedBy = "Dialup";
    update.m_UpdatePurpose = "Dialup";
    // Only the call gets the raised counter. A row read with 7 sends 8 and still holds 7, so it
    // has to be read again before the next write.
    update.m_UpdateCounter = row.UpdateCounter + 1;
    update.m_PhoneA = row.PhoneA;
    update.m_PhoneB = row.PhoneB;
    update.Execute();
    // m_RETURN_VALUE starts at -1, so TRUE needs a 0 that came back from the procedure.
    return update.m_RETURN_VALUE == 0 ? TRUE : FALSE;
}
