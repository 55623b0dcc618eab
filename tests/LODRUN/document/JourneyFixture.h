#pragma once
// A "Data.mdb" of a test's own with points written as the sync program
// writes them, and the journey program's services around one document.

#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/document/JourneyContext.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

namespace journey_testing {

struct Point {
    const char* dateTime;
    double latitude;
    double longitude;
    int start;
    int type = 0;
};

class JourneyFixture : public registry_testing::RegistryFixture, public JourneyContext {
protected:
    JourneyFixture();

    JourneyDatabase& Database() override { return m_database; }
    JourneySettings& Settings() override { return m_settings; }
    const std::string& Serial() const override { return m_serial; }
    std::string Translation(DWORD id) const override { return "text " + std::to_string(id); }
    void ReportDatabaseError(const platform::localdb::DbStatus& status) override {
        m_errors.push_back(status.text);
    }

    // The device's key.
    std::int64_t addDevice(const std::string& serial);
    void addPoints(std::int64_t device, const std::vector<Point>& points);
    // Rows as "ID_Point|JourneyType" of a query's WHERE condition, by number.
    [[nodiscard]] std::vector<std::string> pointRows(const std::string& condition = "1") const;
    void execute(const std::string& sql) const;
    // The document rebuilt for the fixture's serial.
    CLodrunDoc& rebuilt();

    testing_support::IsolatedEnvironment m_environment;
    std::string m_path;
    JourneyDatabase m_database;
    JourneySettings m_settings;
    std::string m_serial = "C00100001";
    std::vector<std::string> m_errors;
    std::unique_ptr<CLodrunDoc> m_document;
};

// The time of a local date text in the test's zone.
[[nodiscard]] std::time_t at(const char* dateTime);

} // namespace journey_testing
