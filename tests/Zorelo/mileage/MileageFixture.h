#pragma once
// An installation for one test: the journey program's key naming a program
// two folders below a fresh root, the registry in a fresh folder, the
// program log and local time at UTC.

#include "records/MileagePoint.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <string>
#include <vector>

namespace mileage_testing {

inline constexpr const char* kLodrunKey = "Software\\Corvantis\\Lodrun";

class MileageFixture : public registry_testing::RegistryFixture {
protected:
    MileageFixture();

    // Sets the key's default value.
    void nameJourneyProgram(const std::string& programPath);
    // The database of the installation, made with its tables.
    [[nodiscard]] std::string makeDatabase();
    [[nodiscard]] std::string root() const { return m_root.path(); }
    [[nodiscard]] std::string databasePath() const { return m_root.file("UserData/Data.mdb"); }
    [[nodiscard]] std::string log() const { return m_application.logText(); }

private:
    testing_support::IsolatedEnvironment m_environment;
    testing_support::TempFolder m_root;
    testing_support::TestApplication m_application;
};

// Each row of a query as its columns joined by '|', NULL as "NULL".
[[nodiscard]] std::vector<std::string> queryRows(const std::string& database, const std::string& sql);

// A point with the given local time, degrees and flags.
[[nodiscard]] MileagePoint pointAt(const char* localTime, float latitude, float longitude, DWORD flags);

// The simulated device's log read through the device link's record parser.
[[nodiscard]] std::vector<MileagePoint> simulatedDownload(std::uint32_t seed, std::size_t count);

} // namespace mileage_testing
