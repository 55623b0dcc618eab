// Storing a mileage download in the local database: 100,000 points in one
// transaction with one prepared statement, compaction included, beside one
// autocommitted insert per point (the disk sync per row that the single
// transaction saves). Compare the two items_per_second figures.

#include "Zorelo/mileage/MileageStore.h"
#include "platform/fs/Folders.h"
#include "platform/localdb/LocalDatabase.h"
#include "platform/localdb/LocalDateTime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace platform::localdb;

namespace {

constexpr std::size_t kDownloadPoints = 100'000;
constexpr std::size_t kAutocommitPoints = 500;

// The result depends on count alone, so repeated runs store the same rows. Latitude repeats after
// 1,000 points and longitude after 700, so a pair of coordinates comes back only after 7,000
// points.
std::vector<MileagePoint> makePoints(std::size_t count) {
    std::vector<MileagePoint> points(count);
    const std::time_t first = 1'700'000'000;
    for (std::size_t i = 0; i < count; ++i) {
        points[i].latitude = 51.5f + static_cast<float>(i % 1000) * 1e-4f;
        points[i].longitude = 4.25f + static_cast<float>(i % 700) * 1e-4f;
        // Indexes 0, 500, 1000 and so on get 0x80, which makes 200 such points in a download of
        // 100,000.
        points[i].flags = i % 500 == 0 ? 0x80 : 0x40;
        // Points lie five seconds apart in rising order, so 100,000 of them span 499,995 seconds,
        // a little under six days.
        points[i].time = first + static_cast<std::time_t>(i) * 5;
    }
    return points;
}

// A fresh database on the disk (not in memory), removed with its folder.
class ScratchDatabase {
public:
    ScratchDatabase() {
        // mkdtemp writes the chosen name over the X characters, so it needs a writable string, and
        // the pattern holds the real folder afterwards.
        std::string pattern = platform::privateTempFolder().value_or("/tmp") + "/mileage-bench-XXXXXX";
        m_folder = mkdtemp(pattern.data()) ? pattern : std::string();
        (void)LocalDatabase::create(path());
    }
    ~ScratchDatabase() { std::filesystem::remove_all(m_folder); }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    [[nodiscard]] std::string path() const { return m_folder + "/Data.mdb"; }

private:
    std::string m_folder;
};

void BM_StoreDownloadInOneTransaction(benchmark::State& state) {
    const auto points = makePoints(kDownloadPoints);
    for (auto _ : state) {
        // Creating the folder and the database is kept out of the time. Each iteration gets its
        // own, so no rows of an earlier round are in the way.
        state.PauseTiming();
        ScratchDatabase scratch;
        state.ResumeTiming();
        if (!StoreMileage(scratch.path(), "C001-00042", points, nullptr).ok())
            state.SkipWithError("storing failed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadPoints));
}
BENCHMARK(BM_StoreDownloadInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OneAutocommitInsertPerPoint(benchmark::State& state) {
    const auto points = makePoints(kAutocommitPoints);
    for (auto _ : state) {
        state.PauseTiming();
        ScratchDatabase scratch;
        // Declared after the scratch folder and before the statement, so that on the early break
        // the statement goes first, then the connection, then the files.
        LocalDatabase db;
        PreparedStatement insert;
        if (!LocalDatabase::open(scratch.path(), Access::ReadWrite, kDefaultBusyWait, db).ok() ||
            !db.prepare("INSERT INTO Points(ID_Device, Latitude, Longitude, DateTime, StartOfJourney, "
                        "TrackFlag, JourneyType) VALUES(1, ?1, ?2, ?3, 0, 1, 0)",
                        "bench", insert)
                 .ok()) {
            state.SkipWithError("no database");
            break;
        }
        // No transaction is begun, so SQLite commits each INSERT by itself.
        state.ResumeTiming();
        for (const MileagePoint& point : points) {
            // Declared before the run, so the text outlives the run that is given a view of it.
            const std::string time = formatLocalDateTime(point.time).value_or("");
            StatementRun run(insert.get());
            if (run.bind(1, double{point.latitude})
                    .bind(2, double{point.longitude})
                    .bind(3, std::string_view(time))
                    .step() != SQLITE_DONE)
                state.SkipWithError("insert failed");
        }
        state.PauseTiming();
        insert.reset();
        db.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kAutocommitPoints));
}
// Wall-clock time is needed here: waiting for the disk uses hardly any CPU time and would
// otherwise be missed.
BENCHMARK(BM_OneAutocommitInsertPerPoint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
