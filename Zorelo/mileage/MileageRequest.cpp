/*
 * Works out where a mileage download starts: a read-only query fetches the date of the device's
 * newest stored point, and startAfter packs it for the request. A device without a usable date
 * gets the whole log, while a database error goes back to the caller instead. The firmware check
 * stands apart and touches no database.
 */
#include "Zorelo/mileage/MileageRequest.h"

#include "Varlok/CUtilities.h"
#include "common/Utility.h"
#include "platform/localdb/LocalDateTime.h"

#include <cmath>

using platform::localdb::DbStatus;

namespace {

constexpr const char* kMileageRequestTag = "OnMileageManager";
constexpr long kLeastFirmwareTenths = 24;

// NULLs sort last when descending, so the first row holds the newest date if there is one.
constexpr const char* kNewestPoint =
    "SELECT Points.DateTime FROM Devices INNER JOIN Points ON Devices.ID_Device = Points.ID_Device "
    "WHERE Devices.SerialNumber = ?1 ORDER BY Points.DateTime DESC LIMIT 1";

// Keeps two cases apart for the log: found without a date means a row came back whose date was
// NULL or did not parse. Both lead to the whole log.
struct NewestPoint {
    bool found = false;
    std::optional<std::tm> date;
};

DbStatus readNewestPoint(const std::string& mdbPath, const std::string& serialText,
                         std::chrono::milliseconds busyWait, NewestPoint& newest) {
    using namespace platform::localdb;
    // The database, the statement and its run are declared in this order so that they are
    // destroyed in reverse, the database last.
    LocalDatabase db;
    if (DbStatus opened = LocalDatabase::open(mdbPath, Access::ReadOnly, busyWait, db); !opened.ok())
        return opened;
    PreparedStatement query;
    if (DbStatus prepared = db.prepare(kNewestPoint, "reading the newest point", query); !prepared.ok())
        return prepared;
    StatementRun run(query.get());
    const int rc = run.bind(1, std::string_view(serialText)).step();
    newest.found = rc == SQLITE_ROW;
    if (newest.found && !run.isNull(0))
        newest.date = parseLocalDateTime(run.text(0));
    return db.status(rc, "reading the newest point");
}

PackedDateTime startAfter(const NewestPoint& newest) {
    if (!newest.found) {
        LogFormat(TRACE_INFO, "%s: no records in Data.mdb", kMileageRequestTag);
        return kWholeMileageLog;
    }
    if (!newest.date) {
        LogFormat(TRACE_INFO, "%s: failed to retrieve maxdate from Data.mdb", kMileageRequestTag);
        return kWholeMileageLog;
    }
    char shown[32] = {};
    (void)std::strftime(shown, sizeof shown, CUtilities::szDATETIMEFORMAT(), &*newest.date);
    LogFormat(TRACE_INFO, "%s: maxdate: %s in Data.mdb", kMileageRequestTag, shown);
    return PackCalendarTime(*newest.date);
}

} // namespace

bool MileageFirmwareSupported(float firmware) {
    // Rounding keeps float error out of the comparison: 2.4 becomes 24 and passes, 2.3 becomes 23
    // and fails.
    return std::lround(firmware * 10.0f) >= kLeastFirmwareTenths;
}

DbStatus GetMileageRequestStart(const std::string& mdbPath, const std::string& serialText,
                                PackedDateTime& start, std::chrono::milliseconds busyWait) {
    NewestPoint newest;
    if (DbStatus read = readNewestPoint(mdbPath, serialText, busyWait, newest); !read.ok()) {
        LogFormat(TRACE_ERROR, "%s: %s", kMileageRequestTag, read.text.c_str());
        return read;
    }
    start = startAfter(newest);
    return {};
}
