/*
 * Gives each test a database file of its own and one document that reads it through the fixture's
 * JourneyContext services. Rows are written by SQL on the file's path, beside the connection held
 * in m_database. A test adds a device, uses the returned key for its points, then calls rebuilt()
 * to load them.
 */
#include "tests/LODRUN/document/JourneyFixture.h"

#include "LODRUN/document/LocalTimes.h"
#include "tests/LODRUN/document/SqlRows.h"

#include <gtest/gtest.h>

namespace journey_testing {
namespace {

// SQL doubles a quote inside a text, so it's becomes 'it''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

} // namespace

// m_path is built from m_environment, which therefore has to stay declared before it. The file
// must be created before it can be opened.
JourneyFixture::JourneyFixture() : m_path(m_environment.root().file("Data.mdb")) {
    EXPECT_TRUE(platform::localdb::LocalDatabase::create(m_path).ok());
    EXPECT_TRUE(m_database.Open(m_path).ok());
    m_settings.SetDefaults();
}

std::int64_t JourneyFixture::addDevice(const std::string& serial) {
    sqlRows(m_path, "INSERT INTO Devices(SerialNumber) VALUES(" + quoted(serial) + ")");
    // Takes the highest key as that of the row just inserted.
    return std::stoll(sqlRows(m_path, "SELECT max(ID_Device) FROM Devices").front());
}

void JourneyFixture::addPoints(std::int64_t device, const std::vector<Point>& points) {
    // One transaction covers all the rows. The date text goes between quotes unescaped, so it must
    // be short and contain no quote.
    std::string sql = "BEGIN;";
    for (const Point& point : points) {
        char values[256];
        std::snprintf(values, sizeof values, "(%lld, %.8f, %.8f, '%s', %d, 0, %d)",
                      static_cast<long long>(device), point.latitude, point.longitude, point.dateTime,
                      point.start, point.type);
        sql += "INSERT INTO Points(ID_Device, Latitude, Longitude, DateTime, StartOfJourney, TrackFlag, "
               "JourneyType) VALUES" +
               std::string(values) + ";";
    }
    sqlRows(m_path, sql + "COMMIT;");
}

std::vector<std::string> JourneyFixture::pointRows(const std::string& condition) const {
    return sqlRows(m_path,
                   "SELECT ID_Point, JourneyType FROM Points WHERE " + condition + " ORDER BY ID_Point");
}

void JourneyFixture::execute(const std::string& sql) const {
    sqlRows(m_path, sql);
}

CLodrunDoc& JourneyFixture::rebuilt() {
    // The document is created once and reloaded on later calls, so references returned earlier
    // stay valid.
    if (!m_document)
        m_document = std::make_unique<CLodrunDoc>(*this);
    EXPECT_TRUE(m_document->OnNewDocument());
    return *m_document;
}

std::time_t at(const char* dateTime) {
    return LocalTimeOf(dateTime);
}

} // namespace journey_testing
