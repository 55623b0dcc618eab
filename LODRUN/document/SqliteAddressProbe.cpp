/*
 * Looks up the address of a position in a read-only SQLite file. Opening checks the file, connects
 * and prepares one statement, which each window read then uses. A look-up first makes sure that
 * the position lies in the window held in memory, reading the areas around it if not, and then
 * picks among the areas in memory. Window, flag and area list belong together: a failed read
 * leaves no valid window, so the next look-up reads again.
 */
#include "LODRUN/document/SqliteAddressProbe.h"

#include "LODRUN/document/JourneySettings.h"

#include <cerrno>
#include <sys/stat.h>

using namespace platform::localdb;
using platform::registry::StatementRun;

namespace {

// Two ranges meet when each one's maximum reaches the other's minimum, so areas that lie only
// partly in the window are found too. ?1 and ?2 are the window's lowest and highest latitude, ?3
// and ?4 its longitudes.
constexpr const char* kAreasInWindow =
    "SELECT AddressAreas.MinLatitude, AddressAreas.MaxLatitude, AddressAreas.MinLongitude, "
    "AddressAreas.MaxLongitude, AddressAreas.ID_Address, Addresses.Address FROM AddressAreas "
    "JOIN Addresses ON Addresses.ID_Address = AddressAreas.ID_Address "
    "WHERE AddressAreas.MaxLatitude >= ?1 AND AddressAreas.MinLatitude <= ?2 "
    "AND AddressAreas.MaxLongitude >= ?3 AND AddressAreas.MinLongitude <= ?4";
constexpr const char* kOpenStep = "open the address file";
constexpr const char* kLookupStep = "look up an address";
// Half the window's side: a whole look-up around a position stays inside.
constexpr double kWindowReach = 0.001;

} // namespace

bool SqliteAddressProbe::Area::Holds(double latitude, double longitude) const {
    return minLatitude <= latitude && latitude <= maxLatitude && minLongitude <= longitude &&
           longitude <= maxLongitude;
}

double SqliteAddressProbe::Area::Size() const {
    return (maxLatitude - minLatitude) * (maxLongitude - minLongitude);
}

DbStatus SqliteAddressProbe::Open(const std::string& path, std::unique_ptr<SqliteAddressProbe>& probe) {
    probe.reset();
    // Opening a pipe or a device waits for its other end: only a file is read.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return systemFailure(errno, kOpenStep, path);
    if (!S_ISREG(info.st_mode))
        return {platform::ERROR_INVALID_DATA,
                std::string(kOpenStep) + " " + path + ": it is no regular file"};
    std::unique_ptr<SqliteAddressProbe> opened(new SqliteAddressProbe);
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQLite can hand out a connection even when opening fails. It is owned before the check, so
    // that it is closed on each way out and still there for the failure's message.
    opened->m_db.reset(db);
    if (rc != SQLITE_OK)
        return sqliteFailure(db, rc, kOpenStep);
    sqlite3_stmt* areas = nullptr;
    // Preparing fails when a table or column is absent, so a file of another layout is turned down
    // here and not at the first look-up.
    if (const int prepared = sqlite3_prepare_v2(db, kAreasInWindow, -1, &areas, nullptr);
        prepared != SQLITE_OK)
        return sqliteFailure(db, prepared, kOpenStep);
    opened->m_areasInWindow.reset(areas);
    probe = std::move(opened);
    return {};
}

DbStatus SqliteAddressProbe::OpenConfigured(std::unique_ptr<SqliteAddressProbe>& probe) {
    probe.reset();
    const std::string path = JourneySettings::ReadProgramString(kAddressFileValue, "");
    if (path.empty())
        return {platform::ERROR_FILE_NOT_FOUND, "no address file is named"};
    return Open(path, probe);
}

bool SqliteAddressProbe::InWindow(double latitude, double longitude) const {
    return m_hasWindow && m_window.Holds(latitude, longitude);
}

DbStatus SqliteAddressProbe::ReadWindowAround(double latitude, double longitude) {
    m_hasWindow = false;
    m_nearby.clear();
    const Area window{latitude - kWindowReach,
                      latitude + kWindowReach,
                      longitude - kWindowReach,
                      longitude + kWindowReach,
                      0,
                      {}};
    StatementRun run(m_areasInWindow.get());
    run.bind(1, window.minLatitude)
        .bind(2, window.maxLatitude)
        .bind(3, window.minLongitude)
        .bind(4, window.maxLongitude);
    int rc = SQLITE_OK;
    while ((rc = run.step()) == SQLITE_ROW) {
        sqlite3_stmt* row = m_areasInWindow.get();
        m_nearby.push_back({sqlite3_column_double(row, 0), sqlite3_column_double(row, 1),
                            sqlite3_column_double(row, 2), sqlite3_column_double(row, 3), run.number(4),
                            run.text(5)});
    }
    if (rc != SQLITE_DONE)
        return sqliteFailure(m_db.get(), rc, kLookupStep);
    // Only a read that came to its end makes the window valid. An empty list counts as well:
    // further positions in a window without areas cause no new read.
    m_window = window;
    m_hasWindow = true;
    return {};
}

DbStatus SqliteAddressProbe::AddressAt(float latitude, float longitude, std::optional<std::string>& address) {
    address.reset();
    if (!InWindow(latitude, longitude))
        if (DbStatus read = ReadWindowAround(latitude, longitude); !read.ok())
            return read;
    const Area* smallest = nullptr;
    // Of areas 0.001 by 0.001 and 0.002 by 0.001 degrees around the position, the first wins.
    // Equal sizes go to the lower ID, so the result does not depend on the order of the rows.
    for (const Area& area : m_nearby)
        if (area.Holds(latitude, longitude) && (!smallest || area.Size() < smallest->Size() ||
                                                (area.Size() == smallest->Size() && area.id < smallest->id)))
            smallest = &area;
    // A position in no area is no failure: the status is good and the address stays empty.
    if (smallest)
        address = smallest->address;
    return {};
}
