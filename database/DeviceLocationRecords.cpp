/*
 * Moves single user locations between the packed form the units use and the server database. Going
 * out, each row of the locations query is packed into a six-byte item. Coming in, a five-byte
 * record is unpacked, or an update is parsed and dispatched by its kind, and the values are put
 * into a procedure's members before Execute runs it. StoreUserUpdate alone catches what is thrown
 * and answers FALSE; the other routines let it pass to their caller.
 */
#include "database/DeviceLocationRecords.h"

#include "common/Utility.h"
#include "database/DeviceUnits.h"
#include "database/LocationProcedures.h"
#include "database/LocationQueries.h"
#include "database/OneValueLookups.h"
#include "database/SettingsProcedures.h"
#include "database/UserUpdateRecord.h"
#include "platform/LittleEndian.h"
#include "platform/clock/Clock.h"
#include "platform/text/Cp1252.h"
#include "platform/text/StringFormat.h"

using platform::odbc::OdbcConnection;

namespace {

constexpr float kKilometresPerMile = 1.609344f;

// The statement must already have a WHERE clause, as the condition starts with AND; ORDER BY has
// to come last. Code 0 with Euro 0 keeps code 0 and rows whose code is null, code 1 with Euro 0
// keeps codes 1 to 3. Any other pair, such as code 1 with Euro 1, adds no country condition.
void AppendCountryCondition(std::string& statement, const DeviceSettingsRow& row) {
    if (row.CountryCode == 0 && row.Euro == 0) {
        platform::appendFormat(statement, " AND ((c.Code = %u) OR (c.Code is Null))",
                               static_cast<unsigned>(row.CountryCode));
    } else if (row.CountryCode == 1 && row.Euro == 0) {
        statement += " AND ((c.Code = 1) OR (c.Code = 2) OR (c.Code = 3))";
    }
    statement += " ORDER BY l.ID_Location";
}

void StoreAddedLocation(OdbcConnection& database, const UserUpdate& update) {
    CCallAddKtNewLocation add(&database);
    add.m_SerialNumber = platform::formatString("%u", update.serialNumber);
    add.m_Name = "None";
    add.m_Source = "User dial up";
    add.m_Description = platform::cp1252ToUtf8(update.description);
    add.m_HeadToTarMax = add.m_HeadToTarMin = add.m_TarHeading = 0;
    add.m_HeadToTarMax1 = add.m_HeadToTarMin1 = add.m_TarHeading1 = 0;
    // Units whose country code is 0 report miles per hour.
    add.m_SpeedZone =
        update.countryCode != 0 ? update.speedZone : static_cast<LONG>(update.speedZone / kKilometresPerMile);
    add.m_Latitude = update.latitude;
    add.m_Longitude = update.longitude;
    add.m_Radius = 0;
    add.m_CoutryCode = update.countryCode;
    add.Execute();
}

void StoreDeletedLocation(OdbcConnection& database, const UserUpdate& update) {
    CCallAddKtDeletedLocation remove(&database);
    remove.m_SerialNumber = platform::formatString("%u", update.serialNumber);
    remove.m_ID_DeletedLocation = static_cast<LONG>(update.deletedLocation);
    remove.Execute();
}

} // namespace

// Both coordinates are cut to 16 bits. The speed zone loses its last digit and wraps at 160.
// Heading 2, area 1 and zone 60 give 2 | 4 | 96 = 102 in byte 4, and zone 65 gives the same. Byte
// 5 stays zero from the item's initialisation.
DownloadLocationItem MakeDownloadLocationItem(float latitude, float longitude, LONG tarHeading, int area,
                                              LONG speedZone) {
    const auto latitudeUnits = static_cast<WORD>(LatitudeToDeviceUnits(latitude));
    const auto longitudeUnits = static_cast<WORD>(LongitudeToDeviceUnits(longitude, area));
    // The masks keep each value in its own bits even when it is negative: heading -1 leaves -1
    // after % 4, and & 3 makes that 3.
    const auto flags =
        static_cast<BYTE>(((tarHeading % 4) & 3) | ((area & 3) << 2) | (((speedZone / 10) % 16) << 4));
    DownloadLocationItem item{};
    PutLe16(item, 0, latitudeUnits);
    PutLe16(item, 2, longitudeUnits);
    item[4] = flags;
    return item;
}

// Appends to items without clearing them, while the count restarts at 0 and leaves out the
// padding: three rows add 35 items and give a count of 3. If the query throws, the leading padding
// is already in items.
BOOL ReadLocationsForDownload(OdbcConnection& database, std::vector<DownloadLocationItem>& items,
                              const DeviceSettingsRow& row, DWORD& locationCount) {
    locationCount = 0;
    items.insert(items.end(), kDownloadPaddingItems, DownloadLocationItem{});
    CLocationsForDownload locations(&database);
    AppendCountryCondition(locations.m_strSQL, row);
    LogMessage(locations.m_strSQL, TRACE_DEBUG3);
    locations.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    for (; !locations.IsEOF(); locations.MoveNext()) {
        // Home and Irish rows carry their own area; every other row the unit's.
        const int area = locations.m_CountryCode == 0 || locations.m_CountryCode == 1
                             ? locations.m_CountryCode
                             : static_cast<BYTE>(row.CountryCode);
        items.push_back(MakeDownloadLocationItem(locations.m_Latitude, locations.m_Longitude,
                                                 locations.m_TarHeading, area, locations.m_SpeedZone));
        ++locationCount;
    }
    items.insert(items.end(), kDownloadPaddingItems, DownloadLocationItem{});
    return TRUE;
}

// Four selects find the type, country, device and status IDs before the insert runs. Of byte 4
// only the speed bits are used: 102 >> 4 is 6, so 60 is stored, and the heading goes in as 0
// whatever the record says.
BOOL StoreUserLocation(std::span<const BYTE, kDeviceLocationRecordSize> record, OdbcConnection& database,
                       const DeviceSettingsRow& row) {
    CCallInsertIntoLocationAndPosition insert(&database);
    insert.m_ID_Type = LongOf(SelectValue(database, "ID_Type", "Types", {{"Type_code", LONG{8}}}));
    insert.m_ID_Country =
        LongOf(SelectValue(database, "ID_Country", "Countries", {{"Code", row.CountryCode}}));
    insert.m_ID_SourceDevice =
        LongOf(SelectValue(database, "ID_Device", "Devices", {{"SerialNumber", row.SerialNumber}}));
    insert.m_ID_LocationStatus =
        LongOf(SelectValue(database, "ID_LocationStatus", "LocationStatus", {{"Code", LONG{1}}}));
    insert.m_Name = "None";
    insert.m_Source = "User dial up";
    insert.m_Description = "None";
    insert.m_DateStamp = platform::clock().now();
    insert.m_HeadToTarMax = insert.m_HeadToTarMin = insert.m_TarHeading = 0;
    insert.m_SpeedZone = (record[4] >> 4) * 10;
    insert.m_Latitude = static_cast<float>(DeviceUnitsToLatitude(ReadLe16(record, 0)));
    // The longitude is decoded with the country code of the unit's settings row, not with the area
    // bits of the record.
    insert.m_Longitude =
        static_cast<float>(DeviceUnitsToLongitude(ReadLe16(record, 2), static_cast<int>(row.CountryCode)));
    insert.Execute();
    return insert.m_RETURN_VALUE == 0 ? TRUE : FALSE;
}

BOOL StoreUserUpdate(OdbcConnection& database, DWORD recordLength, const BYTE* record) {
    try {
        // Checked before the span is made, since a null pointer with a length would describe
        // memory that is not there.
        if (record == nullptr) {
            return FALSE;
        }
        const std::optional<UserUpdate> update = ParseUserUpdate({record, recordLength});
        if (!update) {
            return FALSE;
        }
        // The cast does not check the value; a kind outside the three cases leaves the switch and
        // reaches the FALSE below it.
        switch (static_cast<UserUpdateKind>(update->kind)) {
        case UserUpdateKind::Added:
            StoreAddedLocation(database, *update);
            return TRUE;
        case UserUpdateKind::Deleted:
            StoreDeletedLocation(database, *update);
            return TRUE;
        case UserUpdateKind::Nothing:
            return TRUE;
        }
        return FALSE;
    } catch (...) {
        // Database errors end here as well, so the caller cannot tell them from a malformed
        // record.
        return FALSE;
    }
}

BOOL StoreLastAddress(LONG deviceId, LONG address, OdbcConnection& database) {
    CCallUpdateLastAdd update(&database);
    update.m_ID_Device = deviceId;
    update.m_Address = address;
    update.Execute();
    return TRUE;
}
