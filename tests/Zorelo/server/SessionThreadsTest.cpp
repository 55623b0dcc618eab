// A whole synchronisation through the sync program's threads: BackgroundThread
// finds and connects the simulated device, lends its port to InternetThread
// for the simulated server's update and takes it back; and a device that is
// unplugged in the middle of the update; and a pass-through refused for
// want of a device.

#include "Varlok/CTranslationsManager.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/server/InternetThread.h"
#include "common/LoggedThreads.h"
#include "common/WindowMessages.h"
#include "sim/device/SettingsLayouts.h"
#include "sim/server/ScriptedUpdate.h"
#include "sim/server/SyncServer.h"
#include "tests/Zorelo/device/DeviceThreadsFixture.h"
#include "tests/Zorelo/server/TestSessionDialog.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using device_testing::TestDialog;

class SessionThreadsTest : public device_testing::DeviceThreadsFixture {
protected:
    SessionThreadsTest() {
        testing_support::writeFile(strings.file("KTRESeng.str"), "33669\tThe server is not answering.\n");
        translations = std::make_unique<CTranslationsManager>(false, strings.path().c_str(), false, nullptr,
                                                              eLangEnglish);
        application.setTranslationsManager(translations.get());
        // The program's clock runs ten times faster than the wall.
        application.configuration().InternetTimeout = 100;
        application.configuration().BlockTimeout = 100;
        application.configuration().ThreadExitTime = 30;
    }

    ~SessionThreadsTest() override {
        if (session)
            session->join();
    }

    void startServer(const sim::UpdateOptions& options) {
        update = std::make_unique<sim::ScriptedUpdate>(options);
        sim::ServerOptions serverOptions;
        serverOptions.dialogue.replyTimeout = 25s;
        serverOptions.dialogue.afterSynchronise = update->hook();
        std::string error;
        server = sim::SyncServer::start(serverOptions, error);
        ASSERT_TRUE(server) << error;
        sessionDialog.port = server->port();
    }

    void startSession() {
        session = BeginThread(&InternetThread, "[DLG ] InternetThread", &sessionDialog, nullptr, false);
        ASSERT_TRUE(session);
    }

    // The result the main dialog was told.
    std::optional<LONG> result() {
        const auto end = dialog.waitForPost(WM_INTERNET_THREAD_END, 1, 60s);
        return end ? std::optional(static_cast<LONG>(end->lParam)) : std::nullopt;
    }

    testing_support::TempFolder strings;
    std::unique_ptr<CTranslationsManager> translations;
    session_testing::TestSessionDialog sessionDialog;
    std::unique_ptr<sim::ScriptedUpdate> update;
    std::unique_ptr<sim::SyncServer> server;
    std::unique_ptr<platform::WorkerThread> session;
};

TEST_F(SessionThreadsTest, TheDeviceEndsUpWithWhatTheServerSent) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    ASSERT_TRUE(dialog.waitForPost(WM_UPDATE_APP));
    sim::UpdateOptions options;
    options.batches = 5;
    options.locationsPerBatch = 15;
    options.settingsMessage = device->settingsBlock();
    (*options.settingsMessage)[sim::settings_message::kVolume] ^= 0x03;
    startServer(options);
    startSession();

    EXPECT_EQ(result(), 1) << log();
    session->join();
    EXPECT_EQ(session->exitCode(), 1u);
    EXPECT_EQ(device->settingsBlock(), *options.settingsMessage);
    EXPECT_EQ(device->content().locations, update->locations());
    // BackgroundThread lent the port and took it back.
    const auto started = dialog.waitForPost(WM_DOWNLOAD_STARTED, 1);
    const auto ended = dialog.waitForPost(WM_DOWNLOAD_STARTED, 2);
    ASSERT_TRUE(started && ended);
    EXPECT_EQ(started->wParam, 1u);
    EXPECT_EQ(ended->wParam, 0u);
    EXPECT_TRUE(waitForLog("[BGTd] End Passthrough"));
    ASSERT_TRUE(server->waitForSessions(1, 5s));
    EXPECT_TRUE(server->sessions().front().completed) << sim::recordText(server->sessions().front());
}

// A keep-alive answered FC, then its acknowledgement, is sent again; the late
// acknowledgement must reach neither the next request nor the server, whose
// answers would all be shifted by it.
TEST_F(SessionThreadsTest, AKeepAlivesLateAnswerNeverReachesTheServer) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    ASSERT_TRUE(dialog.waitForPost(WM_UPDATE_APP));
    sim::FaultPlan leadingError;
    leadingError.leadingErrorChar = sim::Countdown(1);
    device->setFaults(leadingError);
    ASSERT_TRUE(waitForLog("READ_ERROR_CONTINUE after ReadDataFromDev")) << log();
    sim::UpdateOptions options;
    options.batches = 2;
    options.locationsPerBatch = 5;
    options.settingsMessage = device->settingsBlock();
    (*options.settingsMessage)[sim::settings_message::kVolume] ^= 0x03;
    startServer(options);
    startSession();

    EXPECT_EQ(result(), 1) << log();
    session->join();
    EXPECT_EQ(device->settingsBlock(), *options.settingsMessage);
    ASSERT_TRUE(server->waitForSessions(1, 5s));
    EXPECT_TRUE(server->sessions().front().completed) << sim::recordText(server->sessions().front());
}

TEST_F(SessionThreadsTest, AnUnpluggedDeviceEndsTheUpdateCleanly) {
    sim::PtyDevice* device = connectDevice(0);
    ASSERT_TRUE(device);
    ASSERT_TRUE(dialog.waitForPost(WM_UPDATE_APP));
    sim::UpdateOptions options;
    options.readDevice = false;
    options.batches = 500;
    options.locationsPerBatch = 20;
    startServer(options);
    startSession();
    for (int i = 0; i < 2000 && device->content().locations.empty(); ++i)
        std::this_thread::sleep_for(5ms);
    ASSERT_FALSE(device->content().locations.empty());
    unplug(device);

    EXPECT_EQ(result(), -1) << log();
    session->join();
    EXPECT_EQ(session->exitCode(), 1u);
    EXPECT_EQ(g_bServerSessionActive.load(), 0);
    EXPECT_TRUE(waitForLog("[BGTd] End Passthrough"));
    ASSERT_TRUE(server->waitForSessions(1, 10s));
    EXPECT_FALSE(server->sessions().front().completed);
}

TEST_F(SessionThreadsTest, ARefusedPassThroughIsReportedOnceAndEndsTheWaitAtOnce) {
    startDeviceThread();
    // A converter is plugged in, but no device ever answered on it.
    setUSBType("test") = USB_TYPE_SERIALCONVERTER;
    startServer({});
    startSession();

    EXPECT_EQ(result(), -1) << log();
    session->join();
    EXPECT_TRUE(waitForLog("InternetThread: rx WM_INTERNET_THREAD_END")) << log();
    EXPECT_EQ(dialog.waitForPost(WM_INTERNET_THREAD_END, 2, 1s), std::nullopt);
    EXPECT_TRUE(dialog.waitForPost(WM_DISABLE_INTERFACE));
}

} // namespace
