// A whole synchronisation: the simulated server drives the session's threads
// through its command dialogue and a scripted update, and the simulated
// device on a pseudo-terminal ends up with what the server sent. The port is
// lent by a stand-in for BackgroundThread's pass-through messages.

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceAnswers.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/ScanParameters.h"
#include "Zorelo/frames/StartCommunication.h"
#include "Zorelo/server/InternetThread.h"
#include "Zorelo/shell/SyncShell.h"
#include "common/LoggedThreads.h"
#include "common/WindowMessages.h"
#include "sim/device/PtyDevice.h"
#include "sim/device/SettingsLayouts.h"
#include "sim/server/ScriptedUpdate.h"
#include "sim/server/SyncServer.h"
#include "tests/Zorelo/device/PtyLink.h"
#include "tests/Zorelo/server/PassThroughStandIn.h"
#include "tests/Zorelo/server/SessionFixture.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using namespace session_testing;
using testing::HasSubstr;

// Written by itself ahead of the start request.
constexpr BYTE kWakeByte = 0xAA;

class PassThroughEndToEndTest : public SessionFixture {
protected:
    ~PassThroughEndToEndTest() override {
        standIn.reset();
        if (port != INVALID_HANDLE_VALUE)
            CloseComPort("test", port);
    }

    // The device found and connected, as BackgroundThread leaves it.
    void connectDevice() {
        sim::DeviceOptions options;
        options.announceInterval = 100ms;
        std::string error;
        device = sim::PtyDevice::start(options, error);
        // A failed ASSERT leaves just this function; the test that called it goes on.
        ASSERT_TRUE(device) << error;
        port = OpenComPort("test", DevicePortConfig(device->slavePath()));
        ASSERT_NE(port, INVALID_HANDLE_VALUE);
        // The announcements queued before the port opened go, as the link drops them.
        ASSERT_TRUE(device_testing::awaitAnnouncement(port));
        RunFlag canRun{TRUE};
        DWORD written = 0;
        ASSERT_TRUE(TorvaIIWriteFile("test", port, "pty", &kWakeByte, 1, written));
        BYTE start[12];
        DWORD length = sizeof start;
        ASSERT_TRUE(CreateRequest(start, length));
        ASSERT_TRUE(TorvaIIWriteFile("test", port, "pty", start, length, written));
        BYTE answer[2] = {};
        DWORD bytesRead = 0;
        AnswerReadState state;
        // Asks for a single byte, the BB that accepts the start request.
        ASSERT_EQ(ReadDataFromDev(device_testing::answerOnPty(port, canRun), state, answer, 1, bytesRead),
                  READ_OK);
        ASSERT_EQ(answer[0], 0xBB);
        // The handshake above has made the connection; these globals tell the session about it.
        setUSBType("test") = USB_TYPE_SERIALCONVERTER;
        g_ConnectionState.SetType(CONNECTION_TYPE_SERIALCONVERTER);
        g_dwDevice = 0;
    }

    void startServer(const sim::UpdateOptions& update, const char* script = nullptr) {
        // Made before the server, whose options take its hook, and kept in a member so that a test
        // can compare the device with what was sent.
        scriptedUpdate = std::make_unique<sim::ScriptedUpdate>(update);
        sim::ServerOptions options;
        if (script)
            options.script = std::get<sim::ServerScript>(sim::parseServerScript(script));
        options.dialogue.replyTimeout = 25s;
        options.dialogue.afterSynchronise = scriptedUpdate->hook();
        std::string error;
        syncServer = sim::SyncServer::start(options, error);
        ASSERT_TRUE(syncServer) << error;
        // The server's port number is known once it has started, so the session must begin after
        // this.
        dialog->port = syncServer->port();
    }

    // Runs InternetThread to its end; the result the main window was told.
    std::optional<LONG> synchronise() {
        session = BeginThread(&InternetThread, "[DLG ] InternetThread", dialog.get(), nullptr, false);
        EXPECT_TRUE(session);
        // Takes the reported result first and then ends the thread, whose exit code must be 1. A
        // session that ends in the wizard exits with 0, so that test does not come through here.
        const auto result = reportedResult(60s);
        EXPECT_EQ(finishSession(), 1u);
        return result;
    }

    // The device's own block with a changed volume and odometer.
    [[nodiscard]] sim::Bytes changedSettings() const {
        sim::Bytes block = device->settingsBlock();
        // Flipping bits changes the volume whatever it was. The block therefore differs from the
        // device's own, and comparing the two after the update proves that the settings were
        // written.
        block[sim::settings_message::kVolume] ^= 0x05;
        block[sim::settings_message::kOdometer] = 0x78;
        return block;
    }

    std::unique_ptr<sim::PtyDevice> device;
    HANDLE port = INVALID_HANDLE_VALUE;
    std::unique_ptr<PassThroughStandIn> standIn;
    std::unique_ptr<sim::ScriptedUpdate> scriptedUpdate;
    // Declared after scriptedUpdate and so destroyed before it, since the server holds that
    // object's hook.
    std::unique_ptr<sim::SyncServer> syncServer;
};

// One way for the server to end its update, with the result the session must report for it: 1 for
// a proper end, -1 when the server closes or falls silent.
struct EndingCase {
    const char* name;
    sim::UpdateEnding ending;
    DWORD optimiseRx;
    LONG result;
    // How long the session waits for the server's next frame: a silent
    // server's update ends after it, the others never wait that long.
    DWORD blockTimeout = SyncConfiguration{}.BlockTimeout;
};

class UpdateEnding : public PassThroughEndToEndTest, public testing::WithParamInterface<EndingCase> {};

TEST_P(UpdateEnding, LeavesTheDeviceWithWhatTheServerSent) {
    // Both settings are made before the session starts. A value of 1 for optimiseRx has the long
    // answers read in bulk, and both ways must leave the same device.
    program.setDWordValue("optimiseRx", GetParam().optimiseRx);
    program.configuration().BlockTimeout = GetParam().blockTimeout;
    connectDevice();
    standIn = std::make_unique<PassThroughStandIn>(port, true);
    sim::UpdateOptions update;
    // Four batches of 12 give 48 locations to compare.
    update.batches = 4;
    update.locationsPerBatch = 12;
    update.settingsMessage = changedSettings();
    update.ending = GetParam().ending;
    startServer(update);

    EXPECT_EQ(synchronise(), GetParam().result);
    // The lender of the port must be told exactly once, with the same result as the main window.
    EXPECT_EQ(standIn->awaitEnds(1, 5s), std::vector<LONG>{GetParam().result});
    // Checked for each ending, also those that report -1: what was sent before the end must have
    // reached the device.
    EXPECT_EQ(device->settingsBlock(), *update.settingsMessage);
    EXPECT_EQ(device->content().locations, scriptedUpdate->locations());
    // The server's record is complete once its session is over. The ASSERT also keeps front() from
    // being called on an empty list.
    ASSERT_TRUE(syncServer->waitForSessions(1, 5s));
    const sim::SessionRecord record = syncServer->sessions().front();
    for (const auto& step : record.steps)
        EXPECT_TRUE(step.outcome == sim::StepOutcome::Answered ||
                    step.outcome == sim::StepOutcome::PeerClosed)
            << sim::recordText(record);
    EXPECT_EQ(g_bServerSessionActive.load(), 0);
    // The default of 7 tells a value that was set to 0 from one that is missing.
    EXPECT_EQ(dialog->SyncMemory().GetDwordValue("DonwloadingData", 7), 0u);
}

// The silent server gets a block timeout of 10 in place of the default, which keeps the wait for
// its next frame short.
INSTANTIATE_TEST_SUITE_P(
    Endings, UpdateEnding,
    testing::Values(EndingCase{"EndFrame", sim::UpdateEnding::EndFrame, 0, 1},
                    EndingCase{"EndFrameReadInBulk", sim::UpdateEnding::EndFrame, 1, 1},
                    EndingCase{"FullProgress", sim::UpdateEnding::FullProgress, 0, 1},
                    EndingCase{"ServerCloses", sim::UpdateEnding::Close, 0, -1},
                    EndingCase{"ServerFallsSilent", sim::UpdateEnding::Silent, 1, -1, 10}),
    [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST_F(PassThroughEndToEndTest, TheDeviceIsKeptAliveWhenThePortGoesBack) {
    connectDevice();
    standIn = std::make_unique<PassThroughStandIn>(port, true);
    sim::UpdateOptions update;
    update.batches = 1;
    update.ending = sim::UpdateEnding::Close;
    startServer(update);
    EXPECT_EQ(synchronise(), -1);
    const auto keptAlive = [&] {
        const auto frames = device->receivedFrames();
        // The keep-alive must be the last frame the device has received, not just one among them.
        // The check for an empty list comes first because back() needs an element.
        return !frames.empty() && frames.back() == "10 10 10 00 00 FF FF";
    };
    // The frame may arrive after the session has ended, so it is looked for up to 200 times, 10 ms
    // apart.
    for (int i = 0; i < 200 && !keptAlive(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(keptAlive()) << testing::PrintToString(device->receivedFrames());
}

TEST_F(PassThroughEndToEndTest, ARefusedPassThroughIsReportedOnce) {
    connectDevice();
    standIn = std::make_unique<PassThroughStandIn>(port, false);
    startServer({});
    EXPECT_EQ(synchronise(), -1);
    // synchronise has already taken the one report; a second within half a second would mean that
    // the failure was told twice.
    EXPECT_FALSE(windowMessage(WM_INTERNET_THREAD_END, 500ms));
    EXPECT_TRUE(device->content().locations.empty());
}

TEST_F(PassThroughEndToEndTest, TheRegistrationWizardEndsTheSessionWithoutAPassThrough) {
    connectDevice();
    standIn = std::make_unique<PassThroughStandIn>(port, true);
    // The script's last command starts the wizard, so the dialogue does not reach the update and
    // no port is asked for.
    startServer({}, "LOC\nSER\nWIZ\n");
    session = BeginThread(&InternetThread, "[DLG ] InternetThread", dialog.get(), nullptr, false);
    EXPECT_EQ(reportedResult(10s), 2);
    // Exit code 0 sets this ending apart from the others, which return 1.
    EXPECT_EQ(finishSession(), 0u);
    EXPECT_EQ(standIn->grants(), 0);
    EXPECT_EQ(dialog->wizardStarts, 1);
}

TEST_F(PassThroughEndToEndTest, NoServerIsNoConnection) {
    connectDevice();
    standIn = std::make_unique<PassThroughStandIn>(port, true);
    startSessionToNobody();
    EXPECT_EQ(reportedResult(10s), 3);
    EXPECT_EQ(finishSession(), 1u);
    EXPECT_EQ(standIn->awaitEnds(1, 5s), std::vector<LONG>{3});
}

TEST_F(PassThroughEndToEndTest, ARemovalMidUpdateEndsCleanly) {
    connectDevice();
    standIn = std::make_unique<PassThroughStandIn>(port, true);
    sim::UpdateOptions update;
    update.readDevice = false;
    // 400 batches of 20 are 8000 locations, enough for the removal to fall within the update.
    update.batches = 400;
    update.locationsPerBatch = 20;
    startServer(update);
    // Started here rather than through synchronise, which would block until the end, while this
    // test has to act in between.
    session = BeginThread(&InternetThread, "[DLG ] InternetThread", dialog.get(), nullptr, false);
    // Waits up to ten seconds for the first location, so that the removal comes after the update
    // has begun.
    for (int i = 0; i < 1000 && device->content().locations.empty(); ++i)
        std::this_thread::sleep_for(10ms);
    g_cRemovals = 1; // as the dialog counts a removal
    EXPECT_EQ(reportedResult(30s), -1);
    EXPECT_EQ(finishSession(), 1u);
    EXPECT_EQ(standIn->awaitEnds(1, 5s), std::vector<LONG>{-1});
    // Fewer locations on the device than in the script confirm that the update was cut off and had
    // not already finished.
    EXPECT_LT(device->content().locations.size(), scriptedUpdate->locations().size());
    EXPECT_THAT(takeLog(), HasSubstr("DeviceBeenRemoved: device <removed>"));
}

} // namespace
