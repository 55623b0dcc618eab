// Hex dumps of device frames at the debug trace levels: throughput in bytes of input.

#include "Varlok/CUtilities.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

namespace {

void BM_HexDump(benchmark::State& state) {
    std::vector<unsigned char> frame(static_cast<size_t>(state.range(0)));
    std::iota(frame.begin(), frame.end(), 0);
    std::string out;
    for (auto _ : state) {
        CUtilities::HexDump("frame", frame.data(), static_cast<int>(frame.size()), out, 4, 16, true);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HexDump)->Arg(64)->Arg(1028)->Arg(65536);

} // namespace
