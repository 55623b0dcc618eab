#include "platform/localdb/MdbSchema.h"

namespace platform::localdb {
namespace {

// Explicit INTEGER PRIMARY KEYs: the database numbers the rows and a
// compaction keeps the numbers, which the journey program orders points by.
// DateTime is local time as fixed-width text, so text order is time order.
constexpr const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS Devices(
    ID_Device INTEGER PRIMARY KEY,
    SerialNumber TEXT);
CREATE TABLE IF NOT EXISTS Points(
    ID_Point INTEGER PRIMARY KEY,
    ID_Device INTEGER REFERENCES Devices(ID_Device),
    Latitude REAL,
    Longitude REAL,
    DateTime TEXT,
    StartOfJourney INTEGER,
    TrackFlag INTEGER,
    JourneyType INTEGER,
    Address TEXT DEFAULT '',
    Note TEXT DEFAULT '');
CREATE INDEX IF NOT EXISTS Points_ByDeviceAndTime ON Points(ID_Device, DateTime);
CREATE INDEX IF NOT EXISTS Devices_BySerialNumber ON Devices(SerialNumber);
)sql";

} // namespace

DbStatus layOutTables(sqlite3* db, const std::string& path) {
    const int rc = sqlite3_exec(db, kTables, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? DbStatus{} : sqliteFailure(db, rc, "laying out the tables of " + path);
}

} // namespace platform::localdb
