/*
 * Checks how window messages are turned into names and how posting a message is logged. The
 * decoding tests are plain table lookups without state. The posting tests share a fixture that
 * gives the current thread a message queue and captures the log; each sets the trace level, posts,
 * then looks for the log line by its caller's name. Some also take the message back off the queue
 * to see that parameters and payload arrived.
 */
#include "common/WindowMessages.h"
#include "common/LoggedPosts.h"
#include "common/Utility.h"
#include "platform/messages/ThreadId.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/WindowHandles.h"
#include "platform/text/StringFormat.h"
#include "tests/support/TestApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>

using testing::HasSubstr;
using testing::Not;

namespace {

TEST(DecodeWindowsMessage, NamesPrivateAndSystemMessagesAndFlagsTheRest) {
    // Private messages count from WM_USER, which is 1024: 1028 is offset 4, a gap in the range.
    // 273 is WM_COMMAND, a real system message that still has no name here.
    const std::pair<UINT, const char*> cases[] = {
        {1025, "WUN_TRAYNOTIFY"},
        {1026, "WM_END_THREAD"},
        {1087, "WM_USBDUMP"},
        {1084, "WM_USBDEVICECHANGE"},
        {1028, "*** unrecognised: 1028 (0x404) ***"},
        {1088, "*** unrecognised: 1088 (0x440) ***"},
        {1124, "WM_FINISH_EXIT"},
        {1024, "*** unrecognised: 1024 (0x400) ***"},
        {275, "WM_TIMER"},
        {18, "WM_QUIT"},
        {0, "WM_NULL"},
        {273, "*** unrecognised: 273 (0x111) ***"},
    };
    for (const auto& [message, name] : cases)
        EXPECT_EQ(decodeWindowsMessage(message), name) << message;
}

TEST(DecodeWindowsMessage, ElevenValuesOfThePrivateRangeCarryNoMessage) {
    std::set<UINT> unnamed;
    // Scans 1025 to 1087 and collects the offsets that get the fallback text. Giving a name to one
    // of the gaps, or dropping a name, changes the set and must be matched below.
    for (UINT offset = 1; offset <= 63; ++offset)
        if (decodeWindowsMessage(WM_USER + offset).starts_with("***"))
            unnamed.insert(offset);
    EXPECT_EQ(unnamed, (std::set<UINT>{4, 6, 8, 9, 12, 19, 27, 38, 45, 54, 61}));
}

TEST(DecodeSystemMessage, KnowsOnlyTheThreeItCarries) {
    EXPECT_STREQ(decodeSystemMessage(275), "WM_TIMER");
    // An unknown message gives null here, not the "***" text of decodeWindowsMessage, so a caller
    // has to test the result before using it as a string.
    EXPECT_EQ(decodeSystemMessage(WM_END_THREAD), nullptr);
    EXPECT_EQ(decodeSystemMessage(WM_COMMAND), nullptr);
}

TEST(DecodeDeviceChangeEvent, NamesThePlatformsEventCodes) {
    // The fallback for device events is a fixed text without the number, unlike the one for
    // messages.
    const std::pair<UINT, const char*> cases[] = {
        {0x0007, "DBT_DEVNODES_CHANGED"},
        {0x8000, "DBT_DEVICEARRIVAL"},
        {0x8004, "DBT_DEVICEREMOVECOMPLETE"},
        {0xFFFF, "DBT_USERDEFINED"},
        {0x8007, "*** decodeDeviceChangeEvent unrecognised ***"},
        {0x0000, "*** decodeDeviceChangeEvent unrecognised ***"},
    };
    for (const auto& [event, name] : cases)
        EXPECT_STREQ(decodeDeviceChangeEvent(event), name) << event;
}

class LoggedPostTest : public testing::Test {
protected:
    // The members are already built when this body runs, so the folder exists before its path goes
    // into the environment.
    LoggedPostTest() {
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        // Made now, so that posts to this thread find it.
        platform::openThreadQueue();
    }
    // The trace level, the environment and the thread's queue outlive a single test, so they are
    // put back here. Draining the queue also destroys leftover payloads while the counter they
    // refer to still exists, since members go only after this body.
    ~LoggedPostTest() override {
        StoreTraceLevel(TRACE_INFO);
        unsetenv("XDG_RUNTIME_DIR");
        platform::Message left;
        while (platform::PeekMessage(left, platform::PM_REMOVE)) {
        }
    }

    testing_support::TempFolder runtime;
    testing_support::TestApplication application;
    std::atomic<int> freed{0};
};

// Counts its own destruction, which lets a test tell whether a payload was freed or is still owned
// by a message. It holds a reference, so the counter must outlive it.
class CountedPayload final : public platform::MessagePayload {
public:
    explicit CountedPayload(std::atomic<int>& freed) : m_freed(freed) {}
    ~CountedPayload() override { ++m_freed; }
    std::span<BYTE> bytes() override { return {}; }

private:
    std::atomic<int>& m_freed;
};

TEST_F(LoggedPostTest, AThreadPostIsLoggedAtLevelFiveAlsoWhenItFailsAndItsPayloadFreed) {
    StoreTraceLevel(TRACE_DEBUG2);
    // Thread id 0 has no queue, so the post fails. The log line is still written, and the payload,
    // whose ownership was handed over, is destroyed once.
    EXPECT_FALSE(PostThreadMessageLogged("OnMenuExit", 0, WM_END_THREAD, 0, 0,
                                         std::make_unique<CountedPayload>(freed)));
    EXPECT_THAT(application.logText(),
                HasSubstr("OnMenuExit:tIIptm thr: 0x0 msg: WM_END_THREAD (1026,0x402) WP: 0x0 LP: 0x0"));
    EXPECT_EQ(freed, 1);

    // One level lower the post itself still succeeds and only the logging stops. The new caller
    // name keeps the earlier log line from matching.
    StoreTraceLevel(TRACE_DEBUG1);
    EXPECT_TRUE(PostThreadMessageLogged("TimerThread", platform::currentThreadId(), WM_TIMER, 0, 0));
    EXPECT_THAT(application.logText(), Not(HasSubstr("TimerThread")));
}

TEST_F(LoggedPostTest, ParametersAreLoggedInFull) {
    StoreTraceLevel(TRACE_DEBUG2);
    const DWORD me = platform::currentThreadId();
    // The first parameter needs more than 32 bits and the second is negative, so a cut to 32 bits
    // would show in the log line.
    ASSERT_TRUE(PostThreadMessageLogged("StartRegistrationWizard", me, WM_END_PASSTHROUGH, 0x123456789A, -1));
    EXPECT_THAT(application.logText(), HasSubstr(platform::formatString(
                                           "StartRegistrationWizard:tIIptm thr: 0x%x msg: WM_END_PASSTHROUGH "
                                           "(1048,0x418) WP: 0x123456789a LP: 0xffffffffffffffff",
                                           me)));
    platform::Message message;
    ASSERT_TRUE(platform::PeekMessage(message, platform::PM_REMOVE));
    EXPECT_EQ(message.lParam, -1);
}

TEST_F(LoggedPostTest, AWindowPostIsLoggedAtLevelFourWithTheHandle) {
    platform::WindowRegistration window;
    StoreTraceLevel(TRACE_DEBUG1);
    ASSERT_TRUE(PostMessageLogged("[BGTd]", window.handle(), WM_UPDATE_APP, 0, 3,
                                  std::make_unique<CountedPayload>(freed)));
    EXPECT_THAT(application.logText(),
                HasSubstr(platform::formatString(
                    "[BGTd]:tIIpm hwnd: 0x%x msg: WM_UPDATE_APP (1039, 0x40f) WP: 0x0 LP: 0x3",
                    platform::windowNumber(window.handle()))));
    platform::Message message;
    ASSERT_TRUE(platform::PeekMessage(message, platform::PM_REMOVE));
    EXPECT_EQ(message.window, window.handle());
    // Ownership has moved through the queue into this message, so the payload lives until the
    // message goes out of scope and the counter is still zero.
    EXPECT_NE(message.payload, nullptr);
    EXPECT_EQ(freed, 0);

    StoreTraceLevel(TRACE_INFO);
    EXPECT_TRUE(PostMessageLogged("[DLG ]", window.handle(), WM_NULL, 0, 0));
    EXPECT_THAT(application.logText(), Not(HasSubstr("[DLG ]")));
}

} // namespace
