// A mileage download of 50,000 points from the simulated device pacing its
// output at 115200 baud, as a ratio of the line's own time for the answer's
// bytes; and the processor time per point of turning the answer into points.

#include "Zorelo/device/BaudRate.h"
#include "Zorelo/device/MileageDownload.h"
#include "Zorelo/device/RequestExchange.h"
#include "bench/ConnectedDevice.h"
#include "sim/device/MileageLog.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr std::size_t kPoints = 50'000;
constexpr DWORD kFastRate = 115200;
constexpr double kAnswerBytes = 5.0 + 13.0 * kPoints + 3.0;
constexpr double kLineSeconds = kAnswerBytes * 10 / kFastRate;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The device thread's download: faster rate, receive parameters, the log,
// then the line as it was.
void BM_MileageDownloadAtLineRate(benchmark::State& state) {
    sim::DeviceOptions options;
    options.paceOutput = true;
    options.announceInterval = std::chrono::milliseconds(50);
    options.mileage.points = kPoints;
    std::string error;
    const auto device = bench_support::ConnectedDevice::start(options, error);
    if (!device) {
        state.SkipWithError(("no simulated device: " + error).c_str());
        return;
    }
    const SendContext context = device->Request("bench", 3, 9);

    double transferSeconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        std::vector<MileagePoint> points;
        DWORD length = 0;
        bool done =
            ChangeBaudRate(0, kFastRate, context) && SetPcReceiveDataParameters(0, 1024, 500, context);
        const auto transferBegin = std::chrono::steady_clock::now();
        done = done && GetTorvaMileage(0, points, WithTimeouts(context, 360, 1200), length, nullptr);
        transferSeconds += secondsSince(transferBegin);
        done = SetPcReceiveDataParameters(0, 0, 0, context) && ChangeBaudRate(0, 57600, context) && done;
        if (!done || points.size() != kPoints) {
            state.SkipWithError("the download failed");
            break;
        }
        state.SetIterationTime(secondsSince(begin));
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["line_s"] = kLineSeconds;
    // The whole sequence, and the answer's transfer alone, against the line's time.
    state.counters["ratio"] = benchmark::Counter(iterations * kLineSeconds,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["transfer_ratio"] = iterations > 0 ? transferSeconds / iterations / kLineSeconds : 0;
}
BENCHMARK(BM_MileageDownloadAtLineRate)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_MileagePointParsing(benchmark::State& state) {
    const sim::Bytes answer =
        sim::mileageAnswer(sim::generateMileageLog({.seed = 1, .points = kPoints}), 0).bytes;
    const std::span<const BYTE> records(answer.data() + 5, answer.size() - 8);
    std::vector<MileagePoint> points;
    for (auto _ : state) {
        points.clear();
        AppendMileageRecords(records, points);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kPoints));
    state.counters["ns_per_point"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kPoints) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MileagePointParsing)->Unit(benchmark::kMillisecond);

} // namespace
