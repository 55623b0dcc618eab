// The hand-back of edited settings on the real store, with the sync program
// played by a second object of the store and time driven by the test.

#include "KT_SETTINGS/document/SettingsHandBack.h"
#include "common/SharedMemory.h"
#include "platform/clock/Clock.h"
#include "records/SettingsCodec.h"
#include "resource_ids/SettingsIds.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace saplow::ids;

namespace {

constexpr DWORD kSerial = 0x43000123;

// A block as a unit of type 0 gives it.
SettingsAnswer unitAnswer(DWORD serial) {
    SettingsMessage message{};
    std::memcpy(message.data(), &serial, sizeof serial);
    message[12] = 40; // volume
    return MakeSettingsAnswer(message);
}

// Both memory objects open the same store: the code under test uses one, and the test plays the
// sync program through the other. The runtime folder is declared first so that it exists before
// either is opened and outlives both.
class HandBack : public testing::Test {
protected:
    testing_support::RuntimeFolder runtime;
    testing_support::TestApplication application;
    platform::ManualClock clock{1000};
    CSharedMemory memory{kSyncMemoryName, kSyncMemorySize};
    CSharedMemory peer{kSyncMemoryName, kSyncMemorySize};
    TorvaIISettings settings;
    int pauses = 0;

    // The settings are decoded from the very answer that is published, so their serial number
    // matches the connected unit's until a test changes it.
    void SetUp() override {
        const SettingsAnswer answer = unitAnswer(kSerial);
        ASSERT_TRUE(peer.AddValue(kCommandDataValue, kCommandDataSize, nullptr));
        ASSERT_TRUE(peer.AddDwordValue(kSettingsValidValue, 1));
        ASSERT_TRUE(peer.AddDwordValue("DEVICE", 0));
        ASSERT_TRUE(peer.AddValue(kSettingsValue, kSettingsAnswerSize, answer.data()));
        ASSERT_TRUE(ConvertMessageToSettings(answer, settings));
    }
    // The unit the settings were read from, connected again.
    void connectUnit() {
        // Restores all three values that a test may alter to make the unit look different or
        // absent.
        ASSERT_TRUE(peer.SetValue(kSettingsValue, unitAnswer(kSerial).data(), kSettingsAnswerSize));
        ASSERT_TRUE(peer.SetDwordValue("DEVICE", 0));
        ASSERT_TRUE(peer.SetDwordValue(kSettingsValidValue, 1));
    }
    // The sync program answers during the second pause of the settings write.
    void answerInPause(BYTE code) {
        // The hook runs on each sleep of the manual clock. The first pause passes unanswered, so
        // the code has to keep looking after one empty check; the exact comparison makes the reply
        // happen once.
        clock.onSleep([this, code](std::chrono::milliseconds) {
            if (++pauses == 2)
                reply(code);
        });
    }
    void reply(BYTE code) {
        // Only COMMAND_DONE gives a successful reply; any other code gives a failed one.
        const CommandDataBlock block = CommandDataReply(code == COMMAND_DONE);
        ASSERT_TRUE(peer.SetValue(kCommandDataValue, block.data(), kCommandDataSize));
    }
    // Returns the ids of the messages for the user; an empty list means success.
    std::vector<UINT> run(bool odometer, bool changed) {
        return HandBackSettings(memory, clock, settings, {0, odometer, changed});
    }
    SettingsAnswer stored() {
        SettingsAnswer answer{};
        DWORD length = kSettingsAnswerSize;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(peer.GetValue(kSettingsValue, answer.data(), length));
        return answer;
    }
};

// Byte 0 of the answer precedes the block, so block offset 12 is found at 1 + 12 = 13. The unit
// published volume 40, so the 70 there can only come from the edited settings.
TEST_F(HandBack, AnAnswerInsideThePauseIsSeenAndTheBlockCarriesTheMarks) {
    answerInPause(COMMAND_DONE);
    settings.Volume = 70;
    EXPECT_TRUE(run(false, true).empty());
    const SettingsAnswer answer = stored();
    EXPECT_EQ(answer[0], 3);
    EXPECT_EQ(answer[1 + 8], kHandBackProtocolTimeout);
    EXPECT_EQ(answer[1 + 12], 70);
    EXPECT_EQ(answer[1 + 27], 1); // edited by the user
    EXPECT_EQ(answer[1027], 0xFF);
}

TEST_F(HandBack, AFailedAnswerGives116) {
    answerInPause(COMMAND_NONE_OR_FAILED);
    EXPECT_EQ(run(false, true), std::vector<UINT>{IDS_SETTINGS_NOT_WRITTEN});
}

// Nobody replies, so the wait runs out on the manual clock. The edited block is in the store all
// the same: its byte 27 is 1, where the unit's own block had 0.
TEST_F(HandBack, NoAnswerGives116AfterTheWait) {
    EXPECT_EQ(run(false, true), std::vector<UINT>{IDS_SETTINGS_NOT_WRITTEN});
    EXPECT_EQ(stored()[1 + 27], 1);
}

// Each case changes one thing: the serial number, the device type or the valid flag. Reconnecting
// first undoes the previous case, so each is refused for its own reason.
TEST_F(HandBack, AnotherUnitOrNoneGets109AndNothingIsWritten) {
    const std::function<void()> changes[] = {
        [&] { peer.SetValue(kSettingsValue, unitAnswer(kSerial + 1).data(), kSettingsAnswerSize); },
        [&] { peer.SetDwordValue("DEVICE", 3); },
        [&] { peer.SetDwordValue(kSettingsValidValue, 0); },
    };
    for (const auto& change : changes) {
        connectUnit();
        change();
        // Taken after the change, so that the comparison shows only what the hand-back itself did.
        const SettingsAnswer before = stored();
        CommandDataBlock command{};
        DWORD length = kCommandDataSize;
        EXPECT_EQ(run(true, true), std::vector<UINT>{IDS_NO_UNIT_SETTINGS});
        EXPECT_EQ(stored(), before);
        ASSERT_TRUE(peer.GetValue(kCommandDataValue, command.data(), length));
        // An odometer write was requested too, so a zero first byte shows that its command was
        // held back as well.
        EXPECT_EQ(command[0], 0);
    }
}

// Byte 0 is the command, byte 1 the float's size, bytes 5 to 8 the float itself, and the rest from
// 9 on stays zero. 1234.5 has an exact float value, so comparing for equality is sound.
TEST_F(HandBack, TheOdometerGoesFirstAsTheResetCommandWithItsFloat) {
    settings.Odometer = 1234.5f;
    const CommandDataBlock command = BuildOdometerCommand(settings.Odometer);
    EXPECT_EQ(command[0], 29);
    EXPECT_EQ(command[1], 4);
    float odometer = 0;
    std::memcpy(&odometer, command.data() + 5, 4);
    EXPECT_EQ(odometer, 1234.5f);
    EXPECT_TRUE(std::all_of(command.begin() + 9, command.end(), [](BYTE b) { return b == 0; }));
}

} // namespace
