#pragma once
// An installed journey program for one test: the registry, the named
// objects, the data folder and the installation in fresh folders, a
// "Data.mdb" made as the sync program makes it, and a "SyncMemory" block
// held by the test as the sync program holds it.

#include "LODRUN/windows/CLodrunApp.h"
#include "common/SharedMemory.h"
#include "tests/LODRUN/document/JourneyFixture.h"
#include "tests/support/RuntimeFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace journey_testing {

class ProgramFixture : public registry_testing::RegistryFixture {
protected:
    ProgramFixture();
    ~ProgramFixture() override;

    std::int64_t addDevice(const std::string& serial);
    void addPoints(std::int64_t device, const std::vector<Point>& points);
    [[nodiscard]] std::vector<std::string> pointRows() const;
    // The rows of a query on "Data.mdb", columns joined by "|".
    [[nodiscard]] std::vector<std::string> rows(const std::string& sql) const;
    // The sync program's values for a connected device of the type.
    void connectDevice(DWORD serialNumber, DWORD deviceType);
    // A started program; null when the start ended it.
    CLodrunApp* start();

    testing_support::IsolatedEnvironment m_environment;
    testing_support::RuntimeFolder m_runtime;
    testing_support::TempFolder m_data;
    testing_support::TempFolder m_root;
    std::string m_database;
    std::unique_ptr<CSharedMemory> m_syncMemory;
    std::unique_ptr<CLodrunApp> m_app;
    JourneyStart m_started = JourneyStart::Failed;
};

// Answers the next modal window with a function once it shows.
void whenModalShows(std::function<void(QWidget* modal)> answer);

} // namespace journey_testing
