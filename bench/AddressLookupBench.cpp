// The address look-up on an R-tree file when no end has an address near
// it: 1,000 journeys x 2 ends x 142 probes should take at most 3 s.

#include "LODRUN/document/JourneyAddresses.h"
#include "LODRUN/document/SqliteAddressProbe.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <string>

namespace {

constexpr int kAddressRows = 200;
constexpr int kAddressColumns = 200;

// A grid of small address areas a kilometre apart.
void MakeAddressFile(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // One transaction spans all 80,000 inserts; without it SQLite would commit every insert on its
    // own and the set-up would take far longer.
    sqlite3_exec(db,
                 "CREATE TABLE Addresses (ID_Address INTEGER PRIMARY KEY, Address TEXT NOT NULL);"
                 "CREATE VIRTUAL TABLE AddressAreas USING rtree(ID_Address, MinLatitude, MaxLatitude, "
                 "MinLongitude, MaxLongitude);"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* address = nullptr;
    sqlite3_stmt* area = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Addresses VALUES (?1, 'Street ' || ?1)", -1, &address, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO AddressAreas VALUES (?1, ?2, ?2 + 0.0001, ?3, ?3 + 0.0001)", -1,
                       &area, nullptr);
    for (int row = 0; row < kAddressRows; ++row)
        for (int column = 0; column < kAddressColumns; ++column) {
            // Ids run row by row from 1 (row 0, column 0) to 40,000 (row 199, column 199), and the
            // same id ties an address to its area.
            const int id = row * kAddressColumns + column + 1;
            sqlite3_bind_int(address, 1, id);
            sqlite3_step(address);
            sqlite3_reset(address);
            sqlite3_bind_int(area, 1, id);
            // Areas are 0.0001 degrees wide and start 0.01 degrees apart: row 3 covers 50.03 to
            // 50.0301, leaving a wide gap up to 50.04.
            sqlite3_bind_double(area, 2, 50.0 + row * 0.01);
            sqlite3_bind_double(area, 3, -1.0 + column * 0.01);
            sqlite3_step(area);
            sqlite3_reset(area);
        }
    // Both statements go before the close, since sqlite3_close refuses a connection that still has
    // open ones.
    sqlite3_finalize(address);
    sqlite3_finalize(area);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Ends halfway between the areas, where every probe misses.
std::vector<JourneyRecord> Journeys(int count) {
    std::vector<JourneyRecord> journeys(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        JourneyRecord& journey = journeys[static_cast<std::size_t>(i)];
        // Latitude steps through 100 values and longitude moves on after each hundred: journey 250
        // starts at 50.505, -0.975, the middle of four areas.
        journey.startLatitude = 50.005f + static_cast<float>(i % 100) * 0.01f;
        journey.startLongitude = -0.995f + static_cast<float>(i / 100) * 0.01f;
        // One grid step north keeps the end halfway between areas too; the furthest, 51.005, is
        // still inside the grid.
        journey.endLatitude = journey.startLatitude + 0.01f;
        journey.endLongitude = journey.startLongitude;
    }
    return journeys;
}

void LookUpOfJourneysWithoutAddresses(benchmark::State& state) {
    const testing_support::TempFolder folder;
    const std::string path = folder.file("addresses.sqlite");
    MakeAddressFile(path);
    std::unique_ptr<SqliteAddressProbe> probe;
    if (!SqliteAddressProbe::Open(path, probe).ok()) {
        state.SkipWithError("the address file did not open");
        return;
    }
    const std::vector<JourneyRecord> journeys = Journeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The look-up writes addresses into the records, so each pass starts from a fresh copy;
        // the copying is part of the measured time.
        std::vector<JourneyRecord> resolved = journeys;
        if (!ResolveJourneyAddresses(resolved, *probe, {}).ok() || resolved.front().startAddress != "?")
            state.SkipWithError("the look-up failed");
    }
}
BENCHMARK(LookUpOfJourneysWithoutAddresses)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
