// One whole settings save (WriteAllSettings: the settings row, then one call
// per country and per location-type slot) against a private PostgreSQL
// server that the benchmark starts for itself: procedure calls per save and
// the wall time of a save.

#include "database/SettingsRead.h"
#include "database/SettingsWrite.h"
#include "platform/process/ProgramRun.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr DWORD kUnit = 0x4D07302A; // the test database's unit with settings

// The test server, started in a folder of the benchmark's own and stopped with it.
class PrivateServer {
public:
    PrivateServer() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvantis-dbbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            m_problem = "no temporary folder";
            return;
        }
        m_config = pattern;
        const std::string port = std::to_string(20000 + getpid() % 20000);
        const auto outcome =
            platform::process::runProgram(kScripts + std::string("/start-server"),
                                          {"start-server", m_config, port}, {}, std::chrono::minutes(2));
        if (outcome.startError != 0 || outcome.exitCode != 0) {
            m_problem = "the test server did not start (are postgresql and odbc-postgresql installed?) " +
                        std::to_string(outcome.startError) + " " + std::to_string(outcome.exitCode) + " " +
                        std::to_string(outcome.signal) + " " + std::to_string(outcome.timedOut);
            return;
        }
        setenv("ODBCSYSINI", m_config.c_str(), 1);
        setenv("ODBCINI", (m_config + "/odbc.ini").c_str(), 1);
    }
    ~PrivateServer() {
        if (!m_config.empty()) {
            (void)platform::process::runProgram(kScripts + std::string("/stop-server"),
                                                {"stop-server", m_config}, {}, std::chrono::minutes(1));
            std::error_code ignored;
            std::filesystem::remove_all(m_config, ignored);
        }
    }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Empty when the server runs.
    [[nodiscard]] const std::string& problem() const { return m_problem; }

private:
    static constexpr const char* kScripts = CORVANTIS_SERVERDB_SCRIPTS;
    std::string m_config;
    std::string m_problem;
};

// One server for the whole run: the driver manager reads its data sources once.
const PrivateServer& Server() {
    static const PrivateServer server;
    return server;
}

void BM_WriteAllSettings(benchmark::State& state) {
    const PrivateServer& server = Server();
    if (!server.problem().empty()) {
        state.SkipWithError(server.problem().c_str());
        return;
    }
    platform::odbc::OdbcConnection database;
    TorvaIISettings settings;
    try {
        database.open("DSN=CorvantisTest");
        ResetSettingsRecord(settings);
        if (!ReadSettings(database, kUnit, settings, FALSE)) {
            state.SkipWithError("the unit's settings could not be read");
            return;
        }
        database.executeSql("TRUNCATE dbo.call_log");
    } catch (const DbError& error) {
        state.SkipWithError(error.m_strError.c_str());
        return;
    }
    for (auto _ : state) {
        std::string errorText;
        if (!WriteAllSettings(database, kUnit, settings, errorText)) {
            state.SkipWithError(errorText.c_str());
            return;
        }
    }
    // Each call logs itself in the test database.
    CSelectCountryDbToDownload count(&database); // one Long column serves to read the count
    count.m_strSQL = "SELECT count(*)::integer, 0 FROM dbo.call_log";
    count.Open(ServerRecordset::forwardOnly, nullptr, ServerRecordset::kQueryOptions);
    state.counters["calls_per_save"] =
        static_cast<double>(count.m_Code) / static_cast<double>(state.iterations());
    state.counters["calls"] =
        benchmark::Counter(static_cast<double>(count.m_Code), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WriteAllSettings)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
