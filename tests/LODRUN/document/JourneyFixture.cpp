#include "tests/LODRUN/document/JourneyFixture.h"

#include "LODRUN/document/LocalTimes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace journey_testing {
namespace {

struct Rows {
    std::vector<std::string> lines;
};

int collect(void* out, int columns, char** values, char**) {
    std::string line;
    for (int i = 0; i < columns; ++i)
        line += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
    static_cast<Rows*>(out)->lines.push_back(line);
    return 0;
}

std::vector<std::string> run(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    Rows rows;
    char* error = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), collect, &rows, &error), SQLITE_OK)
        << (error ? error : "") << sql;
    sqlite3_free(error);
    sqlite3_close(db);
    return rows.lines;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

} // namespace

JourneyFixture::JourneyFixture() : m_path(m_environment.root().file("Data.mdb")) {
    EXPECT_TRUE(platform::localdb::LocalDatabase::create(m_path).ok());
    EXPECT_TRUE(m_database.Open(m_path).ok());
    m_settings.SetDefaults();
}

std::int64_t JourneyFixture::addDevice(const std::string& serial) {
    run(m_path, "INSERT INTO Devices(SerialNumber) VALUES(" + quoted(serial) + ")");
    return std::stoll(run(m_path, "SELECT max(ID_Device) FROM Devices").front());
}

void JourneyFixture::addPoints(std::int64_t device, const std::vector<Point>& points) {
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
    run(m_path, sql + "COMMIT;");
}

std::vector<std::string> JourneyFixture::pointRows(const std::string& condition) const {
    return run(m_path, "SELECT ID_Point, JourneyType FROM Points WHERE " + condition + " ORDER BY ID_Point");
}

void JourneyFixture::execute(const std::string& sql) const {
    run(m_path, sql);
}

CLodrunDoc& JourneyFixture::rebuilt() {
    if (!m_document)
        m_document = std::make_unique<CLodrunDoc>(*this);
    EXPECT_TRUE(m_document->OnNewDocument());
    return *m_document;
}

std::time_t at(const char* dateTime) {
    return LocalTimeOf(dateTime);
}

} // namespace journey_testing
