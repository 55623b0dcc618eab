// Rebuilding the journey document: 1,000,000 points (about 5,000 journeys)
// of one device out of 2,000,000 for two, for all types, for one type and
// for a date range. Each rebuild should take at most 1 s and grow the
// process by at most 20 MB (the rss_growth_MB counter).

#include "LODRUN/document/CLodrunDoc.h"
#include "platform/fs/Folders.h"
#include "platform/localdb/LocalDateTime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace platform::localdb;

namespace {

// Each device gets 1,000,000 / 200 = 5,000 journeys of 1,000 s, 5,000,000 s in all.
constexpr std::int64_t kPointsPerDevice = 1'000'000;
constexpr std::int64_t kPointsPerJourney = 200;
constexpr std::time_t kFirstPoint = 1'700'000'000;
constexpr std::time_t kSecondsPerPoint = 5;

// The second number in statm is the count of resident pages: 25,600 pages of 4,096 bytes give 100
// MB. Where the file can't be read the result is 0.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Two devices' points, interleaved a journey at a time, as two cars downloading in turn.
void fill(const LocalDatabase& db) {
    (void)db.execute("INSERT INTO Devices(SerialNumber) VALUES('C00100001'), ('C00100002')", "devices");
    PreparedStatement insert;
    (void)db.prepare(
        "INSERT INTO Points(ID_Device, Latitude, Longitude, DateTime, StartOfJourney, TrackFlag, "
        "JourneyType) VALUES(?1, ?2, ?3, ?4, ?5, 0, ?6)",
        "points", insert);
    // One transaction for all 2,000,000 rows saves a commit per row.
    WriteTransaction transaction(db);
    (void)transaction.begin();
    for (std::int64_t i = 0; i < 2 * kPointsPerDevice; ++i) {
        // Journeys alternate between the devices, and ofDevice is the point's index within its own
        // device. i = 450 is journey 2, so device 1, point 2 / 2 * 200 + 50 = 250; i = 250 is
        // journey 1, so device 2, point 50. Both devices thus cover the same times.
        const std::int64_t journey = i / kPointsPerJourney;
        const std::int64_t ofDevice = journey / 2 * kPointsPerJourney + i % kPointsPerJourney;
        const std::string time = formatLocalDateTime(kFirstPoint + ofDevice * kSecondsPerPoint).value();
        // journey / 2 numbers a device's own journeys, so the type runs 0, 1, 2, 3 in turn and
        // each type gets a quarter of them, 1,250.
        StatementRun run(insert.get());
        (void)run.bind(1, journey % 2 + 1)
            .bind(2, 51.0 + static_cast<double>(ofDevice % 997) * 1e-4)
            .bind(3, 4.0 + static_cast<double>(ofDevice % 991) * 1e-4)
            .bind(4, std::string_view(time))
            .bind(5, std::int64_t{i % kPointsPerJourney == 0})
            .bind(6, journey / 2 % 4)
            .step();
    }
    (void)transaction.commit();
}

class BenchProgram : public JourneyContext {
public:
    BenchProgram() {
        // mkdtemp puts the folder's real name over the X's in place, so pattern holds the path
        // afterwards.
        std::string pattern = platform::privateTempFolder().value_or("/tmp") + "/journey-bench-XXXXXX";
        m_folder = mkdtemp(pattern.data()) ? pattern : std::string();
        const std::string path = m_folder + "/Data.mdb";
        (void)LocalDatabase::create(path);
        (void)m_database.Open(path);
        fill(m_database.Connection());
        m_settings.SetDefaults();
    }
    ~BenchProgram() override {
        // The database closes first, so its file is no longer open when the folder goes.
        m_database.Close();
        std::filesystem::remove_all(m_folder);
    }

    JourneyDatabase& Database() override { return m_database; }
    JourneySettings& Settings() override { return m_settings; }
    const std::string& Serial() const override { return m_serial; }
    std::string Translation(DWORD id) const override { return std::to_string(id); }
    void ReportDatabaseError(const DbStatus& status) override {
        std::fprintf(stderr, "%s\n", status.text.c_str());
    }

private:
    std::string m_folder;
    JourneyDatabase m_database;
    JourneySettings m_settings;
    // Matches the first of the two serial numbers that fill inserts.
    std::string m_serial = "C00100001";
};

// Made at the first call and shared by the three benchmarks, so the slow filling happens once per
// run.
BenchProgram& program() {
    static BenchProgram made;
    return made;
}

void rebuild(benchmark::State& state, const JourneySettings& filter) {
    BenchProgram& bench = program();
    bench.Settings() = filter;
    CLodrunDoc doc(bench);
    // Taken after the database is filled, so the growth leaves that out and covers the rebuilds.
    const double before = residentMegabytes();
    for (auto _ : state)
        doc.OnNewDocument();
    state.counters["journeys"] = static_cast<double>(doc.m_journeys.size());
    state.counters["rss_growth_MB"] = residentMegabytes() - before;
}

JourneySettings allTypes() {
    JourneySettings settings;
    settings.SetDefaults();
    return settings;
}

void BM_RebuildAllTypes(benchmark::State& state) {
    rebuild(state, allTypes());
}

void BM_RebuildOneType(benchmark::State& state) {
    JourneySettings settings = allTypes();
    settings.C = settings.P = settings.U = 0;
    rebuild(state, settings);
}

void BM_RebuildDateRange(benchmark::State& state) {
    JourneySettings settings = allTypes();
    settings.F = settings.T = 1;
    const std::time_t span = kPointsPerDevice * kSecondsPerPoint;
    // span / 4 is 1,250,000 s, exactly the start of a 1,000 s journey; 17 s more falls between its
    // points at 15 s and 20 s, so the bound cuts through a journey.
    settings.TF = kFirstPoint + span / 4 + 17;
    settings.TT = kFirstPoint + 3 * span / 4 + 17; // inside a journey
    rebuild(state, settings);
}

} // namespace

BENCHMARK(BM_RebuildAllTypes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildOneType)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildDateRange)->Unit(benchmark::kMillisecond);
