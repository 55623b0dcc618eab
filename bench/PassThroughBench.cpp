// A pass-through of 2,000 compressed location batches from the simulated
// server through the session's threads to the simulated device, which takes
// its input and paces its answers at the line rate: the time of the batches
// as a ratio of the time their bytes and their answers need on the line
// alone. The goal is at most 1.15.

#include "Varlok/CTranslationsManager.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/server/InternetThread.h"
#include "bench/ConnectedDevice.h"
#include "common/LoggedThreads.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/WindowHandles.h"
#include "sim/server/ScriptedUpdate.h"
#include "sim/server/SyncServer.h"
#include "tests/Zorelo/server/PassThroughStandIn.h"
#include "tests/Zorelo/server/TestSessionDialog.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kBatches = 2000;
constexpr std::size_t kLocationsPerBatch = 8;

// What BackgroundThread records of a device it connected, for the session to find.
void recordArrival() {
    // The type goes into two places, the named USB type and the global connection state. Both are
    // set before a session thread starts, since the session looks for them.
    setUSBType("bench") = USB_TYPE_SERIALCONVERTER;
    g_ConnectionState.SetType(CONNECTION_TYPE_SERIALCONVERTER);
}

void BM_PassThroughOfBatches(benchmark::State& state) {
    // The first argument of a run is the line rate in baud, the second the value stored under
    // "optimiseRx".
    const auto lineRate = static_cast<std::uint32_t>(state.range(0));
    testing_support::TempFolder folder;
    testing_support::RuntimeFolder runtime;
    testing_support::TestApplication program;
    // Written before the translations manager is built over this folder, so the text is there
    // whenever the manager reads it.
    testing_support::writeFile(folder.file("KTRESeng.str"), "33669\tThe server is not answering.\n");
    CTranslationsManager translations(false, folder.path().c_str(), false, nullptr, eLangEnglish);
    program.setTranslationsManager(&translations);
    program.configuration().InternetTimeout = 10;
    program.configuration().Timeout = 5;
    program.setDWordValue("optimiseRx", static_cast<DWORD>(state.range(1)));
    StoreTraceLevel(TRACE_INFO);
    // The queue and the main window exist before any session starts, because the loop below learns
    // of the session's end from a message in this queue.
    platform::openThreadQueue();
    const platform::WindowRegistration mainWindow;
    program.setMainWindow(mainWindow.handle());

    sim::DeviceOptions deviceOptions;
    deviceOptions.announceInterval = 50ms;
    deviceOptions.paceInput = true;
    deviceOptions.paceOutput = true;
    deviceOptions.lineRate = lineRate;
    std::string error;
    const auto device = bench_support::ConnectedDevice::start(deviceOptions, error);
    if (!device) {
        state.SkipWithError(("no simulated device: " + error).c_str());
        return;
    }
    recordArrival();
    const HANDLE port = device->port();

    // Kept outside the loop because the ratio is worked out after it. It holds the last
    // iteration's value, which with Iterations(1) is the only one.
    double lineSeconds = 0;
    for (auto _ : state) {
        sim::UpdateOptions updateOptions;
        updateOptions.readDevice = false;
        updateOptions.batches = kBatches;
        updateOptions.locationsPerBatch = kLocationsPerBatch;
        updateOptions.progressFrames = false;
        // Declared before the server, which is given its hook: the server is destroyed first, so
        // the hook does not outlive the update.
        sim::ScriptedUpdate update(updateOptions);
        sim::ServerOptions serverOptions;
        serverOptions.script = std::get<sim::ServerScript>(sim::parseServerScript("SYN\n"));
        serverOptions.dialogue.afterSynchronise = update.hook();
        auto server = sim::SyncServer::start(serverOptions, error);
        session_testing::TestSessionDialog dialog;
        dialog.port = server ? server->port() : 0;
        const session_testing::PassThroughStandIn standIn(port, true);
        auto session = BeginThread(&InternetThread, "bench", &dialog, nullptr, false);
        platform::Message ended;
        // The tests run from left to right, so the wait of up to an hour starts only when both
        // server and session exist. An end message whose lParam is not 1 counts as a failure.
        if (!server || !session || !platform::waitForMessage(ended, 3600s, WM_INTERNET_THREAD_END) ||
            ended.lParam != 1) {
            state.SkipWithError("the pass-through did not finish");
            break;
        }
        session->join();
        const sim::BatchTiming timing = update.batchTiming();
        // Only the time of the batches is reported, so starting the server and the session does
        // not count.
        state.SetIterationTime(std::chrono::duration<double>(timing.duration).count());
        // A byte takes ten bits on the line: a start bit, eight data bits and a stop bit. At 57600
        // baud that is 5,760 bytes per second, so 576,000 bytes need 100 seconds.
        lineSeconds = static_cast<double>(timing.lineBytes) * 10 / lineRate;
        state.counters["line_s"] = lineSeconds;
        state.counters["bytes"] = static_cast<double>(timing.lineBytes);
    }
    // kIsRate divides by the measured time and kInvert turns the quotient over, which leaves
    // measured time over line time. With 100 seconds on the line and 110 measured, 100 / 110 is
    // about 0.909 and its inverse is 1.1.
    state.counters["ratio"] = benchmark::Counter(static_cast<double>(state.iterations()) * lineSeconds,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The program lets go of the window handle before the registration behind it ends with this
    // function.
    program.setMainWindow(nullptr);
    platform::closeThreadQueue();
}
// Line rate, "optimiseRx".
BENCHMARK(BM_PassThroughOfBatches)
    ->Args({57600, 0})
    ->Args({115200, 0})
    ->Args({115200, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
