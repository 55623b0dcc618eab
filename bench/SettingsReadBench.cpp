// The 1028-byte settings answer read from the simulated device pacing its
// output at 57600 baud, as a ratio of the line's own time for those bytes.

#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/RequestFrames.h"
#include "bench/ConnectedDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr double kLineRate = 57600;
constexpr double kAnswerBytes = 1028;

// Builds a request that is a bare header of seven bytes without data. An empty vector means that
// CreateRequest refused it.
std::vector<BYTE> headerFrame(BYTE code) {
    std::vector<BYTE> frame(7);
    DWORD length = 7;
    if (!CreateRequest(code, false, false, frame.data(), length, nullptr, 0))
        frame.clear();
    return frame;
}

void BM_SettingsAnswerAtLineRate(benchmark::State& state) {
    sim::DeviceOptions options;
    options.paceOutput = true;
    // Must be the same rate that the line time below is worked out from, or the ratio compares two
    // different lines.
    options.lineRate = static_cast<std::uint32_t>(kLineRate);
    options.announceInterval = std::chrono::milliseconds(50);
    std::string error;
    const auto device = bench_support::ConnectedDevice::start(options, error);
    if (!device) {
        state.SkipWithError(("no simulated device: " + error).c_str());
        return;
    }
    const SendContext context = device->Request("bench", 3, 9);

    const std::vector<BYTE> request = headerFrame(REQ_GET_SETTINGS);
    std::vector<BYTE> answer(1028);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        // Set anew for each round, so a count left by one answer cannot limit the next.
        DWORD answerLength = 1028;
        if (!SendCommandAndRetrieveData(request, context, answer.data(), answerLength, 0x03)) {
            state.SkipWithError("settings read failed");
            break;
        }
        // Manual time covers just the request and its answer, from before the send until the data
        // is complete.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    // Ten bits per byte, so 1028 * 10 / 57600 gives about 0.178 seconds.
    const double lineSeconds = kAnswerBytes * 10 / kLineRate;
    state.counters["line_s"] = lineSeconds;
    // The rate is inverted to give measured time over line time: ten reads need about 1.785
    // seconds on the line, so 1.9 seconds measured gives about 1.06.
    state.counters["ratio"] = benchmark::Counter(static_cast<double>(state.iterations()) * lineSeconds,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SettingsAnswerAtLineRate)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
