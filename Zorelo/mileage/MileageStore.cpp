/*
 * Writes a download in two stages: insertDownload puts the device row and all points into one
 * transaction, and StoreMileage then compacts the file. The helpers only return their status, and
 * StoreMileage passes it through logged. The device row comes first because each point carries its
 * ID_Device.
 */
#include "Zorelo/mileage/MileageStore.h"

#include "Zorelo/mileage/MileageProgress.h"
#include "common/Utility.h"
#include "platform/localdb/Compaction.h"
#include "platform/localdb/LocalDateTime.h"
#include "platform/text/StringFormat.h"

#include <charconv>
#include <cstdint>

using namespace platform::localdb;

namespace {

constexpr const char* kMileageStoreTag = "OnMileage";
constexpr const char* kFindDevice = "SELECT ID_Device FROM Devices WHERE SerialNumber = ?1";
constexpr const char* kAddDevice = "INSERT INTO Devices(SerialNumber) VALUES(?1)";
constexpr const char* kInsertPoint =
    "INSERT INTO Points(ID_Device, Latitude, Longitude, DateTime, StartOfJourney, TrackFlag, JourneyType) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)";
constexpr int kStoredDecimals = 8;

// The degrees as the eight-decimal text that stood for them, whatever the locale.
double storedDegrees(float degrees) {
    // Going through text drops the digits that widening a float adds: 0.1f widens to
    // 0.10000000149..., is written as 0.10000000 and is read back as the double 0.1. Even the
    // largest float needs only 49 characters here, sign and decimals included.
    char text[64];
    const auto written = std::to_chars(std::begin(text), std::end(text), static_cast<double>(degrees),
                                       std::chars_format::fixed, kStoredDecimals);
    // from_chars leaves its target alone when it fails, so the widened float is the fallback.
    double stored = degrees;
    (void)std::from_chars(std::begin(text), written.ptr, stored);
    return stored;
}

// Looks the serial number up first and inserts a row only when the lookup ends without one and
// without an error.
DbStatus findOrAddDevice(const LocalDatabase& db, const std::string& serialText, std::int64_t& device) {
    PreparedStatement find;
    if (DbStatus prepared = db.prepare(kFindDevice, "finding the device", find); !prepared.ok())
        return prepared;
    {
        // The inner block ends the lookup's run before the insert is prepared.
        StatementRun run(find.get());
        const int rc = run.bind(1, std::string_view(serialText)).step();
        if (rc == SQLITE_ROW) {
            device = run.number(0);
            return {};
        }
        if (DbStatus missed = db.status(rc, "finding the device"); !missed.ok())
            return missed;
    }
    PreparedStatement add;
    if (DbStatus prepared = db.prepare(kAddDevice, "adding the device", add); !prepared.ok())
        return prepared;
    StatementRun run(add.get());
    if (DbStatus added = db.status(run.bind(1, std::string_view(serialText)).step(), "adding the device");
        !added.ok())
        return added;
    // Must be read before another insert on this connection, which would replace the id. The
    // connection is taken from the statement itself.
    device = sqlite3_last_insert_rowid(sqlite3_db_handle(add.get()));
    return {};
}

DbStatus insertPoint(const LocalDatabase& db, sqlite3_stmt* insert, std::int64_t device,
                     const MileagePoint& point, std::size_t index) {
    const auto time = formatLocalDateTime(point.time);
    // Points are counted from 1 in the message, so index 0 is reported as point 1. The error stops
    // the whole download, not just this point.
    if (!time)
        return {platform::ERROR_INVALID_DATA,
                platform::formatString("point %zu: its time has no calendar date", index + 1)};
    // Each point gets its own run over the shared statement. The time text is declared earlier in
    // the function and so outlives the step that uses it.
    StatementRun run(insert);
    const int rc = run.bind(1, device)
                       .bind(2, storedDegrees(point.latitude))
                       .bind(3, storedDegrees(point.longitude))
                       .bind(4, std::string_view(*time))
                       .bind(5, std::int64_t{point.StartOfJourney()})
                       .bind(6, std::int64_t{point.TrackFlag()})
                       .bind(7, std::int64_t{point.JourneyType()})
                       .step();
    return db.status(rc, "inserting a point");
}

DbStatus insertDownload(const std::string& mdbPath, const std::string& serialText,
                        std::span<const MileagePoint> points, const MileageProgressReport& progress,
                        std::chrono::milliseconds busyWait) {
    LocalDatabase db;
    if (DbStatus opened = LocalDatabase::open(mdbPath, Access::ReadWrite, busyWait, db); !opened.ok())
        return opened;
    // Each early return below leaves without reaching commit, which is what keeps a failed
    // download from storing some of its points. The statements are declared later and so are gone
    // before the transaction object is.
    WriteTransaction transaction(db);
    if (DbStatus begun = transaction.begin(); !begun.ok())
        return begun;
    std::int64_t device = 0;
    if (DbStatus found = findOrAddDevice(db, serialText, device); !found.ok())
        return found;
    PreparedStatement insert;
    if (DbStatus prepared = db.prepare(kInsertPoint, "inserting the points", insert); !prepared.ok())
        return prepared;
    MileageProgress position(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (DbStatus inserted = insertPoint(db, insert.get(), device, points[i], i); !inserted.ok())
            return inserted;
        // Reported after each insert but before the commit, so the last position does not yet mean
        // that the points are stored. Four points give 25, 50, 75 and 100.
        if (progress)
            progress(position.advance());
    }
    return transaction.commit();
}

DbStatus logged(DbStatus status) {
    if (!status.ok())
        LogFormat(TRACE_ERROR, "%s: %s", kMileageStoreTag, status.text.c_str());
    return status;
}

} // namespace

DbStatus StoreMileage(const std::string& mdbPath, const std::string& serialText,
                      std::span<const MileagePoint> points, const MileageProgressReport& progress,
                      std::chrono::milliseconds busyWait) {
    if (DbStatus stored = insertDownload(mdbPath, serialText, points, progress, busyWait); !stored.ok())
        return logged(stored);
    // By now insertDownload has returned and its database object is destroyed. The points are
    // already committed, so an error from here concerns the compaction alone, and storing the same
    // download again would insert its points a second time.
    return logged(compactDatabase(mdbPath, busyWait));
}
