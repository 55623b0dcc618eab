// Export of a long journey's points: 100,000 points should take at most 300 ms.

#include "LODRUN/document/JourneyExport.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

namespace {

std::vector<PointRecord> LongJourney(std::size_t count) {
    std::vector<PointRecord> points(count);
    float cumulative = 0;
    for (std::size_t i = 0; i < count; ++i) {
        PointRecord& point = points[i];
        // Points lie a second apart and 1e-5 degrees of latitude, about 1.1 m, which is the
        // distance given below; speed can therefore repeat the distance.
        point.time = 1714550400 + static_cast<std::time_t>(i);
        point.latitude = 51.5f + static_cast<float>(i) * 1e-5f;
        point.longitude = -0.125f;
        // The first point has nothing before it, so its distance is 0; the third has a cumulative
        // distance of 2.2.
        point.distance = i ? 1.1f : 0;
        cumulative += point.distance;
        point.cumulativeDistance = cumulative;
        point.speed = point.distance;
        point.pointId = static_cast<DWORD>(i + 1);
    }
    return points;
}

void ExportOfPoints(benchmark::State& state) {
    const std::vector<PointRecord> points = LongJourney(static_cast<std::size_t>(state.range(0)));
    JourneySettings settings;
    settings.DecimalSeparator = ",";
    const ExportFormat format{settings, "%d/%m/%Y %H:%M:%S", [](DWORD id) { return std::to_string(id); }};
    const testing_support::TempFolder folder;
    const std::string path = folder.file("points.txt");
    // Every pass writes to the same path; making the points and the folder stays outside the
    // measured time.
    for (auto _ : state)
        if (!WritePointsFile(path, points, {1, 1, 1, 1, 1, 1}, format).ok())
            state.SkipWithError("the export failed");
}
BENCHMARK(ExportOfPoints)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
