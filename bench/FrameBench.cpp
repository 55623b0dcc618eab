// Request frames per second: a compressed settings write and a keep-alive.

#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/RequestFrames.h"
#include "tests/support/LogOnlyProgram.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string benchLogPath() {
    return (std::filesystem::temp_directory_path() / ("frame-bench-" + std::to_string(getpid()) + ".txt"))
        .string();
}

// Mostly zeros, with the scattered numbers and texts of a settings block.
std::vector<BYTE> settingsPayload() {
    std::vector<BYTE> payload(1024, 0);
    for (size_t i = 0; i < payload.size(); i += 37)
        payload[i] = static_cast<BYTE>(i / 37);
    const char text[] = "ATDT0123456789\r\n";
    std::copy(std::begin(text), std::end(text), payload.begin() + 200);
    return payload;
}

void buildFrames(benchmark::State& state, BYTE code, bool compress, const std::vector<BYTE>& payload) {
    const std::string logPath = benchLogPath();
    {
        // Logs at the shipped level, so the level-5 line of every frame costs what it does in use.
        testing_support::LogOnlyProgram program("Frame benchmark", logPath);
        std::vector<BYTE> frame(4096);
        for (auto _ : state) {
            DWORD length = static_cast<DWORD>(frame.size());
            const bool built = CreateRequest(code, compress, false, frame.data(), length, payload.data(),
                                             static_cast<DWORD>(payload.size()));
            benchmark::DoNotOptimize(built);
            benchmark::DoNotOptimize(frame.data());
            state.counters["frame_bytes"] = length;
        }
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove(logPath);
}

void BM_CompressedSettingsFrame(benchmark::State& state) {
    buildFrames(state, REQ_SET_SETTINGS, true, settingsPayload());
}
BENCHMARK(BM_CompressedSettingsFrame);

void BM_KeepAliveFrame(benchmark::State& state) {
    buildFrames(state, REQ_KEEP_ALIVE, false, {});
}
BENCHMARK(BM_KeepAliveFrame);

} // namespace
