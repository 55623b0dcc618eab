// The 1028-byte settings answer read from the simulated device pacing its
// output at 57600 baud, as a ratio of the line's own time for those bytes.

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/device/RequestCodes.h"
#include "Zorelo/device/RequestFrames.h"
#include "Zorelo/device/StartCommunication.h"
#include "sim/device/PtyDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

constexpr double kLineRate = 57600;
constexpr double kAnswerBytes = 1028;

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
    options.lineRate = static_cast<std::uint32_t>(kLineRate);
    options.announceInterval = std::chrono::milliseconds(50);
    std::string error;
    auto device = sim::PtyDevice::start(options, error);
    PortConfig config;
    config.portName = device ? device->slavePath() : "";
    config.baudRate = static_cast<DWORD>(kLineRate);
    config.dataBits = 8;
    config.flowMode = PORT_FLOW_NONE;
    HANDLE port = device ? OpenComPort("bench", config) : INVALID_HANDLE_VALUE;
    if (port == INVALID_HANDLE_VALUE) {
        state.SkipWithError(("no simulated device: " + error).c_str());
        return;
    }

    RunFlag canRun{TRUE};
    const SendContext context{"bench", TorvaIIReadFile,   TorvaIIWriteFile, port, "pty", 2, &canRun, 3,
                              9,       PurgeComPortInput, SetComPortRate};
    const BYTE wake = 0xAA;
    DWORD written = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TorvaIIWriteFile("bench", port, "pty", &wake, 1, written, nullptr);
    BYTE start[12];
    DWORD length = sizeof start;
    if (!CreateRequest(start, length) ||
        !TorvaIIWriteFile("bench", port, "pty", start, length, written, nullptr) ||
        !scwa(0, headerFrame(REQ_KEEP_ALIVE), context)) {
        state.SkipWithError("the simulated device did not connect");
        return;
    }

    const std::vector<BYTE> request = headerFrame(REQ_GET_SETTINGS);
    std::vector<BYTE> answer(1028);
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        DWORD answerLength = 1028;
        if (!SendCommandAndRetrieveData(request, context, answer.data(), answerLength, 0x03)) {
            state.SkipWithError("settings read failed");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    const double lineSeconds = kAnswerBytes * 10 / kLineRate;
    state.counters["line_s"] = lineSeconds;
    state.counters["ratio"] = benchmark::Counter(static_cast<double>(state.iterations()) * lineSeconds,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    CloseComPort("bench", port);
}
BENCHMARK(BM_SettingsAnswerAtLineRate)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
