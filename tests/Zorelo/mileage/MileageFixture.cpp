/*
 * Sets up an installation in a temporary folder and gives the tests their points and rows. The
 * constructor writes the journey program's path into the registry; makeDatabase then has
 * GetUserMDBPath derive the database path from that key, so the key must be set first. The free
 * functions work without the fixture's state: queryRows reads through SQLite itself, and
 * simulatedDownload cuts a generated answer down to its records and parses them.
 */
#include "tests/Zorelo/mileage/MileageFixture.h"

#include "Varlok/CRegKey.h"
#include "Zorelo/mileage/UserMdbPath.h"
#include "platform/localdb/LocalDateTime.h"
#include "sim/device/MileageLog.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace mileage_testing {
namespace {

// The answer's type byte and 32-bit count come before the records.
constexpr std::size_t kAnswerHeader = 5;

} // namespace

MileageFixture::MileageFixture() {
    nameJourneyProgram(m_root.file("Lodrun/Lodrun"));
}

void MileageFixture::nameJourneyProgram(const std::string& programPath) {
    EXPECT_EQ(CRegKey::SetValue(HKEY_LOCAL_MACHINE, kLodrunKey, programPath.c_str(), nullptr), 0);
}

std::string MileageFixture::makeDatabase() {
    const UserMdbPath found = GetUserMDBPath(kLodrunKey);
    // A failure is recorded but the path is still returned, since gtest's ASSERT macros do not
    // work in a function with a result.
    EXPECT_TRUE(found.found);
    return found.path;
}

std::vector<std::string> queryRows(const std::string& database, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        ADD_FAILURE() << database << ": " << sqlite3_errmsg(db);
    // After a failed open or prepare the statement is still null, so the caller gets no rows
    // beside the recorded failure.
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row += (column ? "|" : "") + std::string(text ? text : "NULL");
        }
        rows.push_back(row);
    }
    // The statement goes first, as sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

MileagePoint pointAt(const char* localTime, float latitude, float longitude, DWORD flags) {
    std::tm fields = platform::localdb::parseLocalDateTime(localTime).value();
    MileagePoint point;
    point.latitude = latitude;
    point.longitude = longitude;
    point.flags = flags;
    // mktime takes the fields as local time and may adjust them, so they cannot be const.
    point.time = std::mktime(&fields);
    point.packedTime = PackDateTime(point.time);
    return point;
}

std::vector<MileagePoint> simulatedDownload(std::uint32_t seed, std::size_t count) {
    const auto log = sim::generateMileageLog({.seed = seed, .points = count});
    const sim::Reply answer = sim::mileageAnswer(log, 0);
    std::vector<MileagePoint> points;
    AppendMileageRecords(
        std::span<const BYTE>(answer.bytes).subspan(kAnswerHeader, count * kMileagePointWireSize), points);
    return points;
}

} // namespace mileage_testing
