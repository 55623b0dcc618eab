/*
 * Exercises named events between objects, threads and processes: which signals a wait sees, what
 * it uses up, when an event's life ends, and how a look-up behaves beside openers. Each test has
 * its own RuntimeFolder in place before it opens an event, and a second process is played by a
 * helper program whose one-line reports tell the test how far it has got. What an object sees
 * depends on a baseline taken when it is opened, so the order of opening and signalling matters
 * throughout. The parameterised tests run every wait through both futex methods; the remaining
 * waits use the default method with a zero timeout.
 */
#include "platform/sync/NamedEvent.h"
#include "platform/errors/Win32Errors.h"
#include "platform/sync/EventBaselines.h"
#include "tests/platform/sync/SyncHelperProcess.h"
#include "tests/support/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

namespace {

using platform::FutexWaitMethod;
using platform::NamedEvent;
using platform::WAIT_FAILED;
using platform::WAIT_OBJECT_0;
using platform::WAIT_TIMEOUT;
using testing_support::startSyncHelper;

// Milliseconds for waits that are expected to time out; each such check costs this long, so it is
// kept short.
constexpr DWORD kUnsignalledWait = 20;
// Upper limit in milliseconds for waits that are expected to succeed. They return as soon as the
// signal is seen, so only a failing test spends the whole time.
constexpr DWORD kLongWait = 10000;

// Throws instead of using an ASSERT macro, because it returns a value and also initialises fixture
// members, where a fatal assertion cannot be used. GoogleTest reports the exception as a failure
// of the test.
NamedEvent openEvent(const std::string& name) {
    auto event = NamedEvent::open(name);
    if (!event)
        throw std::runtime_error("cannot open " + name);
    return std::move(*event);
}

class NamedEventTest : public testing::TestWithParam<FutexWaitMethod> {
protected:
    // Skipping here keeps the test body from running, so the Vector variant does not fail where
    // futex_waitv is not the preferred method. The Sliced variant always runs.
    void SetUp() override {
        if (GetParam() == FutexWaitMethod::Vector &&
            platform::preferredFutexWaitMethod() != FutexWaitMethod::Vector)
            GTEST_SKIP() << "this kernel has no futex_waitv";
    }

    // Passes the test's parameter on, so that one test body covers both ways of waiting.
    DWORD wait(std::vector<NamedEvent*> events, bool waitAll, DWORD timeoutMs) {
        return platform::waitForEvents(events, waitAll, timeoutMs, GetParam());
    }

    testing_support::RuntimeFolder runtime;
};

TEST_P(NamedEventTest, ASignalFromAnotherProcessWakesTheWaiter) {
    // Opened before the helper starts: a signal made before the opening would lie behind this
    // object's baseline and the wait would miss it.
    NamedEvent event = openEvent("S_Event");
    auto signaller = startSyncHelper({"signal", "S_Event"});
    EXPECT_EQ(wait({&event}, false, kLongWait), WAIT_OBJECT_0);
    EXPECT_EQ(signaller->readLine(), "signalled");
}

TEST_P(NamedEventTest, AWaiterInAnotherProcessWakesOnOurSignal) {
    NamedEvent event = openEvent("S_Event");
    // The arguments are a limit of 10000 ms, "0" for waiting for any event, and the event's name.
    auto waiter = startSyncHelper({"wait", "10000", "0", "S_Event"});
    // The helper reports "waiting" only after it has opened its event, so the signal below comes
    // after its baseline and is seen even if the wait itself has not begun yet.
    ASSERT_EQ(waiter->readLine(), "waiting");
    event.signal();
    EXPECT_EQ(waiter->readLine(), "result=0");
}

TEST_P(NamedEventTest, AWaitWithNoChangeTimesOut) {
    NamedEvent event = openEvent("S_Event");
    NamedEvent other = openEvent("Other_Event");
    EXPECT_EQ(wait({&event}, false, kUnsignalledWait), WAIT_TIMEOUT);
    EXPECT_EQ(wait({&event, &other}, false, kUnsignalledWait), WAIT_TIMEOUT);
    EXPECT_EQ(wait({&event, &other}, false, 0), WAIT_TIMEOUT);
}

// Signals index 3 first and index 1 second, then expects index 1 to be reported first: the result
// follows the position in the list, not the time of the signal.
TEST_P(NamedEventTest, WaitingForAnyReportsTheLowestChangedIndexAndKeepsTheOthersForLater) {
    std::vector<NamedEvent> events;
    for (const char* name : {"TorvaSettings_Event", "TorvaIISettings_Event", "CommandData_Event", "S_Event"})
        events.push_back(openEvent(name));
    std::vector<NamedEvent*> waited;
    for (auto& event : events)
        waited.push_back(&event);

    // Reading "signalled" makes sure this signal has been made before the next one, so the order
    // is fixed.
    auto signaller = startSyncHelper({"signal", "S_Event"});
    ASSERT_EQ(signaller->readLine(), "signalled");
    // Signals through a separate temporary object, because an object in the waited list would not
    // be woken by its own signal.
    openEvent("TorvaIISettings_Event").signal();

    EXPECT_EQ(wait(waited, false, kLongWait), WAIT_OBJECT_0 + 1);
    // The wait before used up only index 1, so the change at index 3 is still there. After this
    // one nothing is left and the third wait times out.
    EXPECT_EQ(wait(waited, false, kLongWait), WAIT_OBJECT_0 + 3);
    EXPECT_EQ(wait(waited, false, kUnsignalledWait), WAIT_TIMEOUT);
}

TEST_P(NamedEventTest, WaitingForAllNeedsEveryEventToChange) {
    NamedEvent first = openEvent("First_Event");
    NamedEvent second = openEvent("Second_Event");
    openEvent("First_Event").signal();
    // Only the first event has changed. The wait must time out without using up that change, or
    // the wait for both below could not succeed.
    EXPECT_EQ(wait({&first, &second}, true, kUnsignalledWait), WAIT_TIMEOUT);

    auto signaller = startSyncHelper({"signal", "Second_Event"});
    EXPECT_EQ(wait({&first, &second}, true, kLongWait), WAIT_OBJECT_0);
    // The successful wait used up both changes together, so an immediate second look finds
    // neither.
    EXPECT_EQ(wait({&first, &second}, true, 0), WAIT_TIMEOUT);
}

INSTANTIATE_TEST_SUITE_P(BothWaysOfWaiting, NamedEventTest,
                         testing::Values(FutexWaitMethod::Vector, FutexWaitMethod::Sliced),
                         [](const auto& info) {
                             // Gives each variant a readable suffix in the test's name in place of
                             // an index.
                             return info.param == FutexWaitMethod::Vector ? "Vector" : "Sliced";
                         });

// Two objects on one event, both opened before the test body runs, so each has a baseline older
// than any signal the test makes.
class NamedEventLookTest : public testing::Test {
protected:
    // Must stay above the events: members are initialised in the order of their declaration, and
    // the events are to be opened with the runtime folder already in place.
    testing_support::RuntimeFolder runtime;
    NamedEvent mine = openEvent("Value_Event");
    NamedEvent theirs = openEvent("Value_Event");

    // Looks once without sleeping. A look that returns WAIT_OBJECT_0 also uses up the change, so a
    // second look at the same object would time out.
    DWORD poll(NamedEvent& event) {
        NamedEvent* events[] = {&event};
        return platform::waitForEvents(events, false, 0);
    }
};

TEST_F(NamedEventLookTest, AnObjectIsNotWokenByItsOwnSignalButSeesOneMadeAfterIt) {
    mine.signal();
    EXPECT_EQ(poll(mine), WAIT_TIMEOUT);
    EXPECT_EQ(poll(theirs), WAIT_OBJECT_0);

    mine.signal();
    // This signal comes after the one by mine, so mine sees it. It also moves theirs past the
    // earlier signal, which is why theirs finds nothing although it never looked.
    theirs.signal();
    EXPECT_EQ(poll(mine), WAIT_OBJECT_0);
    EXPECT_EQ(poll(theirs), WAIT_TIMEOUT);
}

TEST_F(NamedEventLookTest, ASignalBeforeTheFirstOpeningIsNotSeen) {
    theirs.signal();
    // The baseline is taken at this opening, after the signal, so there is nothing new to see;
    // mine was opened earlier and does see it.
    NamedEvent late = openEvent("Value_Event");
    EXPECT_EQ(poll(late), WAIT_TIMEOUT);
    EXPECT_EQ(poll(mine), WAIT_OBJECT_0);
}

// The fixture's two objects keep the event alive while the third is closed and opened again, so
// the remembered baseline still belongs to the same event.
TEST_F(NamedEventLookTest, BaselinesCarryOverToALaterOpeningOfTheSameLife) {
    platform::EventBaselines baselines;
    {
        NamedEvent opened = openEvent("Value_Event");
        baselines.remember(opened);
    }
    // Falls between the closing and the reopening. Without the restore below, the reopened object
    // would start from the present state and miss it.
    theirs.signal();
    NamedEvent reopened = openEvent("Value_Event");
    baselines.restore(reopened);
    EXPECT_EQ(poll(reopened), WAIT_OBJECT_0);
}

TEST_F(NamedEventLookTest, BaselinesOfAnEndedEventAreIgnored) {
    platform::EventBaselines baselines;
    {
        // The only object on this event, so the event ends with this block and the next opening
        // makes a new one.
        NamedEvent lonely = openEvent("Lonely_Event");
        lonely.signal();
        baselines.remember(lonely);
    }
    NamedEvent remade = openEvent("Lonely_Event");
    ASSERT_TRUE(remade.created());
    // The remembered baseline includes a signal of the ended event. Applied to the new one it
    // could look like a change, so the restore must leave the fresh baseline alone.
    baselines.restore(remade);
    EXPECT_EQ(poll(remade), WAIT_TIMEOUT);
}

TEST(NamedEventLimits, NoEventsOrMoreThanSixtyFourAreRefused) {
    testing_support::RuntimeFolder runtime;
    NamedEvent event = openEvent("E");
    // One entry over the limit. All entries point to the same event, since only the count matters
    // here.
    std::vector<NamedEvent*> tooMany(platform::MAXIMUM_WAIT_OBJECTS + 1, &event);
    for (const auto& events : {std::vector<NamedEvent*>{}, tooMany}) {
        // Cleared in each round, so that the error read afterwards can only come from this call.
        platform::setLastError(0);
        EXPECT_EQ(platform::waitForEvents(events, false, 0), WAIT_FAILED);
        EXPECT_EQ(platform::lastError(), platform::ERROR_INVALID_PARAMETER);
    }
    // Exactly the limit is accepted, even with one event repeated in every place: the wait runs
    // and times out instead of failing.
    std::vector<NamedEvent*> most(platform::MAXIMUM_WAIT_OBJECTS, &event);
    EXPECT_EQ(platform::waitForEvents(most, false, 0), WAIT_TIMEOUT);
}

TEST(NamedEventLife, IsRunningStaysRightAfterItsHolderWasKilled) {
    testing_support::RuntimeFolder runtime;
    auto program = startSyncHelper({"event", "TorvaIISettingsProgram"});
    ASSERT_EQ(program->readLine(), "created=1");
    // The temporary object is closed again at once, so after the kill nothing holds the event.
    EXPECT_FALSE(openEvent("TorvaIISettingsProgram").created());

    // A killed process runs no clean-up of its own, so the next opening must find out by other
    // means that the holder is gone.
    program->kill();
    EXPECT_TRUE(openEvent("TorvaIISettingsProgram").created());
}

// Asking whether a program runs must never make the event: a program that
// starts at that moment would find it held and take itself for a second one.
TEST(NamedEventLife, AskingWhetherItExistsMakesNothing) {
    testing_support::RuntimeFolder runtime;
    EXPECT_FALSE(NamedEvent::exists("TorvaIISettingsProgram"));
    // Asked twice on purpose: had the first question made the event, the second would find it.
    EXPECT_FALSE(NamedEvent::exists("TorvaIISettingsProgram"));
    EXPECT_TRUE(openEvent("TorvaIISettingsProgram").created());

    auto program = startSyncHelper({"event", "TorvaIISettingsProgram"});
    ASSERT_EQ(program->readLine(), "created=1");
    EXPECT_TRUE(NamedEvent::exists("TorvaIISettingsProgram"));
    EXPECT_FALSE(openEvent("TorvaIISettingsProgram").created());
    program->kill();
    EXPECT_FALSE(NamedEvent::exists("TorvaIISettingsProgram"));
}

// A starting program holds the guard while it decides; the look-up waits for it.
TEST(NamedEventLife, ALookUpBesideOpenersNeverMakesOneOfThemSecond) {
    testing_support::RuntimeFolder runtime;
    std::atomic<bool> stop{false};
    // Looks the name up without pause on another thread while the loop below opens it.
    auto looking = std::async(std::launch::async, [&] {
        while (!stop)
            (void)NamedEvent::exists("Race");
    });
    // Counts openings that did not create the event. Each object is closed before the next round,
    // so every one of the 300 openings should be the first.
    int second = 0;
    for (int i = 0; i < 300; ++i)
        second += openEvent("Race").created() ? 0 : 1;
    // Has to come before get(), which waits for the looking thread to leave its loop.
    stop = true;
    looking.get();
    EXPECT_EQ(second, 0);
}

} // namespace
