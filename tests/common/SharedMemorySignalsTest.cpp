/*
 * Checks which named events a CSharedMemory store sets for each kind of change, what it logs, and
 * how its waits react. The signal table opens the block's event and one value's event itself and
 * polls them after a single change. The log tests compare the lines written by such operations,
 * which also fixes the order of the events. The wait tests put two stores, memory and other, on
 * one block, because a store does not wake on its own changes. Several start with a zero-length
 * wait, since changes older than a waiter's first look do not count.
 */
#include "common/SharedMemory.h"
#include "platform/errors/Win32Errors.h"
#include "platform/sync/NamedEvent.h"
#include "tests/common/SharedMemoryFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <future>

namespace {

using namespace platform;
using testing::ElementsAreArray;

// In milliseconds. A wait that is expected to time out spends the short one in full; the long one
// only bounds waits that another store's change should end early.
constexpr DWORD kShortWait = 20;
constexpr DWORD kLongWait = 10000;

// Opening also makes an event that nobody has signalled yet: SetUp below opens TorvaSettings_Event
// though nothing here adds that value. A failure throws, which the test framework reports as a
// failed test.
NamedEvent openEvent(const std::string& name) {
    auto event = NamedEvent::open(name);
    if (!event)
        throw std::runtime_error("cannot open " + name);
    return std::move(*event);
}

// Polls with a zero timeout. The handle must be open before the change under test, because a
// handle does not report signals older than itself.
bool signalled(NamedEvent& event) {
    NamedEvent* events[] = {&event};
    return waitForEvents(events, false, 0) == WAIT_OBJECT_0;
}

using Operation = std::function<void(CSharedMemory&)>;

// An empty setUp means that the change runs on an empty block. The last two fields are the
// expected state of the block's event and of the event named after value, which need not exist as
// a value: the raw write row checks raw_Event, which nobody signals.
struct SignalCase {
    const char* description;
    Operation setUp;
    Operation change;
    const char* value;
    bool blockEvent;
    bool valueEvent;
};

// The settings block is the exception to watch: adding it leaves its own event alone, while
// setting or deleting it does signal. The exception matches the exact spelling, so torvaiisettings
// behaves like any other value. In the compare-exchange row S is 0 and the comparand 2, so nothing
// is stored, yet the event is set.
const SignalCase kSignalCases[] = {
    {"AddSignalsBlockThenValue", {}, [](auto& m) { m.AddDwordValue("Value", 1); }, "Value", true, true},
    {"AddOfTheSettingsBlockSignalsOnlyTheBlock",
     {},
     [](auto& m) { m.AddValue("TorvaIISettings", 1028, nullptr); },
     "TorvaIISettings",
     true,
     false},
    {"AddOfAnotherCaseOfTheSettingsNameSignalsBoth",
     {},
     [](auto& m) { m.AddValue("torvaiisettings", 1028, nullptr); },
     "torvaiisettings",
     true,
     true},
    {"SetSignalsOnlyTheValue", [](auto& m) { m.AddDwordValue("Value", 1); },
     [](auto& m) { m.SetDwordValue("Value", 2); }, "Value", false, true},
    {"SetOfTheSettingsBlockSignalsIt", [](auto& m) { m.AddValue("TorvaIISettings", 1028, nullptr); },
     [](auto& m) { m.SetValue("TorvaIISettings", "\x03", 1); }, "TorvaIISettings", false, true},
    {"DeleteSignalsBlockThenValue", [](auto& m) { m.AddDwordValue("Value", 1); },
     [](auto& m) { m.DeleteValue("Value"); }, "Value", true, true},
    {"DeleteOfTheSettingsBlockSignalsBoth", [](auto& m) { m.AddValue("TorvaIISettings", 1028, nullptr); },
     [](auto& m) { m.DeleteValue("TorvaIISettings"); }, "TorvaIISettings", true, true},
    {"InterlockedSignalsOnlyTheValue", [](auto& m) { m.AddDwordValue("S", 0); },
     [](auto& m) { m.InterlockedIncrement("S"); }, "S", false, true},
    {"CompareExchangeThatReplacesNothingStillSignals", [](auto& m) { m.AddDwordValue("S", 0); },
     [](auto& m) { m.InterlockedCompareExchange("S", 1, 2); }, "S", false, true},
    {"RawWriteSignalsOnlyTheBlock", {}, [](auto& m) { m.Write("raw", 3, 0); }, "raw", true, false},
    {"AFailedChangeSignalsNothing", {}, [](auto& m) { m.SetDwordValue("Value", 2); }, "Value", false, false},
};

// Without this overload a failure would print the struct as raw bytes, since it holds
// std::function members.
void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.description;
}

// The fixture is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SharedMemorySignalTest : public testing_support::SharedMemoryFixture,
                               public testing::WithParamInterface<SignalCase> {};

TEST_P(SharedMemorySignalTest, SignalsTheEventsOfItsKindOfChange) {
    const SignalCase& c = GetParam();
    // Calling an empty std::function throws, hence the test.
    if (c.setUp)
        c.setUp(memory);
    // Opened after setUp on purpose: the add in setUp signals both events, and handles opened
    // earlier would report that instead of the change.
    NamedEvent blockEvent = openEvent("SyncMemory_Event");
    NamedEvent valueEvent = openEvent(std::string(c.value) + "_Event");
    c.change(memory);
    // Shows whether each event was set, not which came first; the log tests below cover the order.
    EXPECT_EQ(signalled(blockEvent), c.blockEvent);
    EXPECT_EQ(signalled(valueEvent), c.valueEvent);
}

// The descriptions become test names, so they must be unique and made of letters and digits alone.
INSTANTIATE_TEST_SUITE_P(EveryChange, SharedMemorySignalTest, testing::ValuesIn(kSignalCases),
                         [](const auto& info) { return std::string(info.param.description); });

// The store's lines of one operation, without their time stamps.
class SharedMemoryLogTest : public testing_support::SharedMemoryFixture {
protected:
    // Runs the operation and cuts the log text it appended into messages. Each line starts with a
    // line break and a stamp that ends in ") ", so "\r\n...) Write: SyncMemory" gives "Write:
    // SyncMemory".
    std::vector<std::string> linesOf(const Operation& operation) {
        // Whatever the fixture's own stores logged earlier is skipped by its length.
        const std::size_t before = application.logText().size();
        operation(memory);
        std::vector<std::string> lines;
        const std::string text = application.logText().substr(before);
        for (std::size_t start = 0; (start = text.find("\r\n", start)) != std::string::npos;) {
            start += 2;
            const std::size_t stamp = text.find(") ", start);
            // The last line has no break behind it; find then gives npos, and min turns that into
            // the end of the text.
            const std::size_t end = std::min(text.find("\r\n", start), text.size());
            lines.push_back(text.substr(stamp + 2, end - stamp - 2));
        }
        return lines;
    }
};

// The cases run in turn on one store and build on each other, so their order matters. The second
// add of Value fails because the first case added it, and the final read finds Value deleted and
// still logs nothing.
TEST_F(SharedMemoryLogTest, ChangesLogTheOperationAndEachEventInTheOrderSignalled) {
    struct Case {
        Operation operation;
        std::vector<std::string> lines;
    };
    // Big would fit an empty block: 8 bytes of header, 84 of entry header and 8000 of data make
    // 8092 of 8120. Here Value (88) and TorvaIISettings (1112) already take their share, so it is
    // refused.
    const Case cases[] = {
        {[](auto& m) { m.AddDwordValue("Value", 1); },
         {"CSharedMemory::AddValue: SyncMemory Value",
          "CSharedMemory::AddValue: SyncMemory SetEvent SyncMemory_Event",
          "CSharedMemory::AddValue: SyncMemory SetEvent Value_Event"}},
        {[](auto& m) { m.AddValue("TorvaIISettings", 1028, nullptr); },
         {"CSharedMemory::AddValue: SyncMemory TorvaIISettings",
          "CSharedMemory::AddValue: SyncMemory SetEvent SyncMemory_Event",
          "CSharedMemory::AddValue: SyncMemory SetEvent *** SUPPRESSED *** TorvaIISettings_Event"}},
        {[](auto& m) { m.SetDwordValue("Value", 2); },
         {"CSharedMemory::SetValue: SyncMemory Value",
          "CSharedMemory::SetValue: SyncMemory SetEvent Value_Event"}},
        {[](auto& m) { m.InterlockedExchangeAdd("Value", 2); },
         {"InterlockedExchangeAdd: SyncMemory", "InterlockedExchangeAdd: SyncMemory SetEvent Value_Event"}},
        {[](auto& m) { m.AddDwordValue("Value", 1); },
         {"CSharedMemory::AddValue: SyncMemory Value", "Value 0 already exists: Value"}},
        {[](auto& m) { m.AddValue("Big", 8000, nullptr); },
         {"CSharedMemory::AddValue: SyncMemory Big", "Insufficient memory allocated (8120)"}},
        {[](auto& m) { m.DeleteValue("Value"); },
         {"CSharedMemory::DeleteValue: SyncMemory",
          "CSharedMemory::DeleteValue: SyncMemory SetEvent SyncMemory_Event",
          "CSharedMemory::DeleteValue: SyncMemory SetEvent Value_Event"}},
        {[](auto& m) { m.DeleteValue("TorvaIISettings"); },
         {"CSharedMemory::DeleteValue: SyncMemory",
          "CSharedMemory::DeleteValue: SyncMemory SetEvent SyncMemory_Event",
          "CSharedMemory::DeleteValue: SyncMemory SetEvent TorvaIISettings_Event"}},
        {[](auto& m) { (void)m.GetDwordValue("Value", 0); }, {}},
    };
    // The index is printed because the cases have no names.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_THAT(linesOf(cases[i].operation), ElementsAreArray(cases[i].lines)) << "case " << i;
}

// Works because no value has been added: raw access is open only while the block holds none.
TEST_F(SharedMemoryLogTest, RawWritesLogAndReadsDoNot) {
    EXPECT_THAT(linesOf([](auto& m) { m.Write("raw", 3, 0); }),
                ElementsAreArray({"Write: SyncMemory", "Write: SyncMemory SetEvent SyncMemory_Event"}));
    EXPECT_THAT(linesOf([](auto& m) {
                    char back[3];
                    (void)m.Read(back, 3, 0);
                }),
                testing::IsEmpty());
}

TEST_F(SharedMemoryLogTest, TheConstructorNamesTheBlock) {
    EXPECT_THAT(linesOf([](auto&) { CSharedMemory other("Waypoints", 64); }),
                ElementsAreArray({"CSharedMemory ctor: Waypoints"}));
}

// The first add makes the second a duplicate. At the lower level its operation line disappears and
// just the failure line is left.
TEST_F(SharedMemoryLogTest, OperationLinesNeedTheDebugLevelAndFailureLinesDoNot) {
    ASSERT_TRUE(memory.AddDwordValue("Value", 1));
    const testing_support::TraceLevelScope quieter(TRACE_DEBUG2);
    EXPECT_THAT(linesOf([](auto& m) { m.AddDwordValue("Value", 1); }),
                ElementsAreArray({"Value 0 already exists: Value"}));
}

// The store shares the fixture's block, so a success, a duplicate failure and an interlocked
// change all happen for real; none reaches the log, as the last constructor argument, the log
// writer, is null.
TEST_F(SharedMemoryLogTest, AStoreWithoutALogWritesNoLines) {
    EXPECT_THAT(linesOf([](auto&) {
                    CSharedMemory silent("SyncMemory", 8120, nullptr, nullptr);
                    silent.AddDwordValue("Value", 1);
                    silent.AddDwordValue("Value", 1);
                    silent.InterlockedIncrement("Value");
                }),
                testing::IsEmpty());
}

// Waits of objects in one process. Like the sync program's watcher, the test
// keeps the value events open, so that changes between two waits live on.
class SharedMemoryWaitTest : public testing_support::SharedMemoryFixture {
protected:
    // The order matters: waits report a position in this list, so CommandData is 2 and S is 3. The
    // first two names are never added here, and waiting on them among several is still allowed.
    const std::vector<std::string> watched{"TorvaSettings", "TorvaIISettings", "CommandData", "S"};
    std::vector<NamedEvent> keepers;
    // A second store on the same block, standing for another program. Its changes are the ones
    // that memory can be woken by.
    CSharedMemory other{"SyncMemory", kSize};

    void SetUp() override {
        for (const std::string& name : watched)
            keepers.push_back(openEvent(name + "_Event"));
        keepers.push_back(openEvent("SyncMemory_Event"));
        ASSERT_TRUE(memory.AddValue("CommandData", 1024, nullptr));
        ASSERT_TRUE(memory.AddDwordValue("S", 0));
    }
};

// Fails at once instead of using up the long wait: a single-value wait looks for the value first.
TEST_F(SharedMemoryWaitTest, WaitingForAValueThatIsNotThereFails) {
    EXPECT_EQ(memory.WaitForValueChange("Missing", kLongWait), WAIT_FAILED);
    EXPECT_EQ(memory.GetLastError(), ERROR_FILE_NOT_FOUND);
}

// The adds in SetUp were made by memory itself, so none of the three kinds of wait may report
// them.
TEST_F(SharedMemoryWaitTest, AWaitWithNoChangeTimesOut) {
    EXPECT_EQ(memory.WaitForValueChange("S", kShortWait), WAIT_TIMEOUT);
    EXPECT_EQ(memory.WaitForMultipleValuesChanges(watched, FALSE, kShortWait), WAIT_TIMEOUT);
    EXPECT_EQ(memory.WaitForMemChange(kShortWait), WAIT_TIMEOUT);
}

TEST_F(SharedMemoryWaitTest, AWaiterWakesWhenAnotherObjectSetsTheValue) {
    // Makes memory look at the event before the thread starts. The change below then counts even
    // if it lands before the thread begins to wait.
    ASSERT_EQ(memory.WaitForValueChange("CommandData", 0), WAIT_TIMEOUT);
    auto waiting =
        std::async(std::launch::async, [&] { return memory.WaitForValueChange("CommandData", kLongWait); });
    ASSERT_TRUE(other.SetValue("CommandData", "\xFF", 1));
    EXPECT_EQ(waiting.get(), WAIT_OBJECT_0);
}

// S changes first, but CommandData is reported first because its index is lower. Each call uses up
// just the change it reports, so S is left for the second call and nothing for the third.
TEST_F(SharedMemoryWaitTest, SeveralChangesAreReportedLowestIndexFirstAndNoneIsLost) {
    ASSERT_EQ(memory.WaitForMultipleValuesChanges(watched, FALSE, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(other.InterlockedIncrement("S"));
    ASSERT_TRUE(other.SetValue("CommandData", "\xFF", 1));
    EXPECT_EQ(memory.WaitForMultipleValuesChanges(watched, FALSE, kLongWait), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(memory.WaitForMultipleValuesChanges(watched, FALSE, kLongWait), WAIT_OBJECT_0 + 3);
    EXPECT_EQ(memory.WaitForMultipleValuesChanges(watched, FALSE, 0), WAIT_TIMEOUT);
}

TEST_F(SharedMemoryWaitTest, WaitingForAllNeedsEveryValueToChange) {
    const std::vector<std::string> both{"CommandData", "S"};
    ASSERT_EQ(memory.WaitForMultipleValuesChanges(both, TRUE, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(other.InterlockedIncrement("S"));
    // Times out with S already changed. That change must not be used up by the failed wait, or the
    // next one could never be satisfied.
    EXPECT_EQ(memory.WaitForMultipleValuesChanges(both, TRUE, kShortWait), WAIT_TIMEOUT);
    ASSERT_TRUE(other.SetValue("CommandData", "\xFF", 1));
    EXPECT_EQ(memory.WaitForMultipleValuesChanges(both, TRUE, kLongWait), WAIT_OBJECT_0);
}

// Own changes are left out per change, not per event: the second own increment must not hide the
// one that other makes right after it.
TEST_F(SharedMemoryWaitTest, AnObjectIsNotWokenByItsOwnChangeButSeesOneMadeAfterIt) {
    ASSERT_TRUE(memory.InterlockedIncrement("S"));
    EXPECT_EQ(memory.WaitForValueChange("S", 0), WAIT_TIMEOUT);
    ASSERT_TRUE(memory.InterlockedIncrement("S"));
    ASSERT_TRUE(other.InterlockedIncrement("S"));
    EXPECT_EQ(memory.WaitForValueChange("S", 0), WAIT_OBJECT_0);
}

// The settings program writes CommandData, then waits for the sync
// program's answer: its own write must not end the wait, in any round.
TEST_F(SharedMemoryWaitTest, AnObjectsOwnChangeWakesNoneOfItsWaitsRoundAfterRound) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(memory.SetValue("CommandData", "\x1D", 1));
        EXPECT_EQ(memory.WaitForValueChange("CommandData", kShortWait), WAIT_TIMEOUT) << round;
        ASSERT_TRUE(other.SetValue("CommandData", "\xFF", 1));
        EXPECT_EQ(memory.WaitForValueChange("CommandData", kLongWait), WAIT_OBJECT_0) << round;
    }
}

// One store serves several threads' waits at once, so a wait may not hold anything that another
// wait or a change needs.
TEST_F(SharedMemoryWaitTest, AnEndlessWaitOnOneThreadLeavesAnotherThreadsWaitFree) {
    auto endless = std::async(std::launch::async, [&] { return memory.WaitForValueChange("S", INFINITE); });
    // Also gives memory its first look at CommandData, so the later change cannot slip in ahead of
    // the second thread.
    EXPECT_EQ(memory.WaitForValueChange("CommandData", kShortWait), WAIT_TIMEOUT);
    auto second =
        std::async(std::launch::async, [&] { return memory.WaitForValueChange("CommandData", kLongWait); });
    ASSERT_TRUE(other.SetValue("CommandData", "\xFF", 1));
    EXPECT_EQ(second.get(), WAIT_OBJECT_0);
    // Needed to end the endless wait: a future from std::async joins its thread when it is
    // destroyed.
    ASSERT_TRUE(other.InterlockedIncrement("S"));
    EXPECT_EQ(endless.get(), WAIT_OBJECT_0);
}

TEST_F(SharedMemoryWaitTest, TheBlockEventTellsOfAddedAndDeletedValues) {
    ASSERT_EQ(memory.WaitForMemChange(0), WAIT_TIMEOUT);
    ASSERT_TRUE(other.AddDwordValue("DEVICE", 3));
    EXPECT_EQ(memory.WaitForMemChange(kLongWait), WAIT_OBJECT_0);
    ASSERT_TRUE(other.DeleteValue("DEVICE"));
    EXPECT_EQ(memory.WaitForMemChange(kLongWait), WAIT_OBJECT_0);
}

TEST_F(SharedMemoryWaitTest, TooManyNamesFailAndNoNamesFail) {
    EXPECT_EQ(memory.WaitForMultipleValuesChanges({}, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(memory.GetLastError(), ERROR_INVALID_PARAMETER);
    // One more than the 64 objects a Win32 wait accepts. The names are all the same, so it is the
    // count that is refused.
    const std::vector<std::string> tooMany(65, "S");
    EXPECT_EQ(memory.WaitForMultipleValuesChanges(tooMany, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(memory.GetLastError(), ERROR_INVALID_PARAMETER);
}

// A stop request that comes while the watcher handles the previous change
// must still wake its next wait.
TEST(SharedMemoryEventLife, AChangeBetweenTwoWaitsIsSeenByTheNextWait) {
    // Declared first so that the folder outlives the stores that keep their files in it.
    testing_support::RuntimeFolder runtime;
    CSharedMemory memory("SyncMemory", 8120, nullptr, nullptr);
    CSharedMemory other("SyncMemory", 8120, nullptr, nullptr);
    ASSERT_TRUE(memory.AddDwordValue("S", 0));
    // From this first look on, memory holds the event, which is what keeps the increment below
    // alive without any keepers.
    ASSERT_EQ(memory.WaitForValueChange("S", 0), WAIT_TIMEOUT);
    ASSERT_TRUE(other.InterlockedIncrement("S"));
    EXPECT_EQ(memory.WaitForValueChange("S", 0), WAIT_OBJECT_0);
    EXPECT_EQ(memory.WaitForValueChange("S", 0), WAIT_TIMEOUT);
}

// A store holds the events it signalled until it ends, so here the only
// holder of the event is gone before the wait opens it.
TEST(SharedMemoryEventLife, AChangeWhileNobodyHoldsTheEventIsLost) {
    testing_support::RuntimeFolder runtime;
    CSharedMemory memory("SyncMemory", 8120, nullptr, nullptr);
    {
        CSharedMemory other("SyncMemory", 8120, nullptr, nullptr);
        ASSERT_TRUE(other.AddDwordValue("S", 0));
        ASSERT_TRUE(other.InterlockedIncrement("S"));
    }
    EXPECT_FALSE(NamedEvent::exists("S_Event"));
    // A timeout rather than WAIT_FAILED: the value S is still in the block that memory holds open,
    // and just its signal is gone.
    EXPECT_EQ(memory.WaitForValueChange("S", 0), WAIT_TIMEOUT);
}

TEST(SharedMemoryEventLife, AnEventKeptOpenBySignalsWakesAWaiterThatOpenedItLater) {
    testing_support::RuntimeFolder runtime;
    CSharedMemory memory("SyncMemory", 8120, nullptr, nullptr);
    CSharedMemory other("SyncMemory", 8120, nullptr, nullptr);
    ASSERT_TRUE(memory.AddDwordValue("S", 0));
    ASSERT_TRUE(memory.InterlockedIncrement("S"));
    // Changes made before the waiter first looked are not news to it.
    ASSERT_EQ(other.WaitForValueChange("S", 0), WAIT_TIMEOUT);
    auto waiting = std::async(std::launch::async, [&] { return other.WaitForValueChange("S", kLongWait); });
    ASSERT_TRUE(memory.InterlockedIncrement("S"));
    EXPECT_EQ(waiting.get(), WAIT_OBJECT_0);
    // Both increments were memory's own, so it has nothing to report even though the event stayed
    // open throughout.
    EXPECT_EQ(memory.WaitForValueChange("S", 0), WAIT_TIMEOUT);
}

// Deleting signals the value's event and then closes it, so that events of deleted values do not
// pile up. S is kept because the store has waited on it, and the block's event stays whatever is
// deleted.
TEST(SharedMemoryEventLife, ADeletedValuesEventIsLetGoUnlessTheStoreWaitsOnIt) {
    testing_support::RuntimeFolder runtime;
    CSharedMemory memory("SyncMemory", 8120, nullptr, nullptr);
    ASSERT_TRUE(memory.AddDwordValue("DEVICE", 3));
    ASSERT_TRUE(memory.AddDwordValue("S", 0));
    ASSERT_TRUE(NamedEvent::exists("DEVICE_Event"));
    ASSERT_EQ(memory.WaitForValueChange("S", 0), WAIT_TIMEOUT);

    ASSERT_TRUE(memory.DeleteValue("DEVICE"));
    ASSERT_TRUE(memory.DeleteValue("S"));
    EXPECT_FALSE(NamedEvent::exists("DEVICE_Event"));
    EXPECT_TRUE(NamedEvent::exists("S_Event"));
    EXPECT_TRUE(NamedEvent::exists("SyncMemory_Event"));
}

} // namespace
