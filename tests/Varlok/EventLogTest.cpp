/*
 * Sends events through CEventLog and checks both places they reach: the datagram at a test log
 * socket and the note in a log file. A fixed clock, with local time set to UTC, makes the time
 * stamps exact. The second half writes small message files, names them in the registry as a
 * source's event-log key does, and checks which of them load and how a record is rendered from
 * them. The two halves use separate fixtures.
 */
#include "Varlok/CEventLog.h"
#include "Varlok/CRegKey.h"
#include "Varlok/CUtilities.h"
#include "Varlok/EventMessageModules.h"

#include "platform/clock/Clock.h"
#include "platform/eventlog/EventLog.h"
#include "platform/eventlog/MessageFile.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/LogSocketReceiver.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

using testing::EndsWith;
using testing_support::readFile;

namespace {

constexpr std::time_t kNovemberEvening = 1700000000; // Tue 14 Nov 2023 22:13:20 UTC
constexpr const char* kSource = "KtEventTest";

class EventLogTest : public testing::Test {
protected:
    testing_support::IsolatedEnvironment environment; // local time is UTC
    platform::ManualClock clock{kNovemberEvening};
    platform::ScopedClock useClock{clock};
    testing_support::LogSocketReceiver daemon;
    testing_support::TempFolder folder;
    std::string logPath = folder.file("events_log.txt");
    // The order of the members matters: the log is built from logPath, which is built from folder,
    // and useClock must go before the clock it refers to.
    CUtilities log{"Event test", logPath.c_str(), nullptr};

    // What every datagram of this source begins with, up to the insertion strings.
    static std::string head(int priority, const char* eventId, int category) {
        // The number in angle brackets is the syslog priority, facility times 8 plus severity: 12
        // is the user facility 1 with severity 4, a warning, and 11 and 14 are its error and
        // information.
        const passwd* user = getpwuid(getuid());
        return "<" + std::to_string(priority) + ">Nov 14 22:13:20 " + kSource + "[" +
               std::to_string(getpid()) + "]: Event ID: " + eventId + ", category " +
               std::to_string(category) + ", user " + user->pw_name + " (uid " + std::to_string(getuid()) +
               "):";
    }
};

TEST_F(EventLogTest, WarningCarriesSourceTextUserAndDefaultIds) {
    CEventLog events(kSource, &log);
    EXPECT_TRUE(events.LogEvent(CEventLog::eWarning, "COM3: port gone"));

    // With no id or category given, the event goes out with id 0xffffffff and category 2; the log
    // file writes the same id in decimal, 4294967295.
    EXPECT_EQ(daemon.receive(), head(12, "0xffffffff", 2) + " KtEventTest warning: COM3: port gone");
    EXPECT_TRUE(daemon.isEmpty());
    EXPECT_THAT(readFile(logPath),
                EndsWith("\r\n2023/11/14 22:13:20 (   0) event id 4294967295 COM3: port gone"));
}

TEST_F(EventLogTest, KindsMapToPrioritiesAndFirstInsertionStrings) {
    struct Case {
        int kind;
        int priority;
        const char* first;
        bool echoed;
    };
    // Kind 7 is sent as an error, just like kind 0, but leaves no note in the log file.
    const Case cases[] = {
        {0, 11, "KtEventTest error:", true},       {1, 12, "KtEventTest warning:", true},
        {2, 14, "KtEventTest information:", true}, {3, 14, "KtEventTest debug information:", true},
        {7, 11, "KtEventTest error:", false},
    };
    CEventLog events(kSource, &log);
    for (const Case& c : cases) {
        const std::string text = "kind " + std::to_string(c.kind);
        const std::string before = readFile(logPath);
        EXPECT_TRUE(events.LogEvent(static_cast<CEventLog::eType>(c.kind), text.c_str())) << c.kind;
        EXPECT_EQ(daemon.receive(), head(c.priority, "0xffffffff", 2) + " " + c.first + " " + text) << c.kind;
        EXPECT_EQ(readFile(logPath) != before, c.echoed) << c.kind;
    }
}

TEST_F(EventLogTest, NullTextIsAnEmptyInsertionStringAndEchoesNone) {
    CEventLog events(kSource, &log);
    EXPECT_TRUE(events.LogEvent(CEventLog::eError, nullptr));
    EXPECT_EQ(daemon.receive(), head(11, "0xffffffff", 2) + " KtEventTest error: ");
    EXPECT_THAT(readFile(logPath), EndsWith("event id 4294967295 none"));
}

TEST_F(EventLogTest, CategoryEventIdAndRawDataReachTheLog) {
    CEventLog events(kSource, nullptr);
    const BYTE raw[] = {0x01, 0xAB};
    EXPECT_TRUE(events.LogEvent(CEventLog::eInformation, "details", 5, 0xC002004D, raw, sizeof raw));
    // The raw bytes follow the text as two lowercase hex digits apiece, so 0x01 and 0xAB give
    // 01ab.
    EXPECT_EQ(daemon.receive(),
              head(14, "0xc002004d", 5) + " KtEventTest information: details Raw data: 01ab");
}

TEST_F(EventLogTest, WithoutALogSocketNothingIsWrittenButTheNoteIs) {
    daemon.stop();
    CEventLog events(kSource, &log);
    EXPECT_FALSE(events.LogEvent(CEventLog::eWarning, "lost"));
    EXPECT_THAT(readFile(logPath), EndsWith("event id 4294967295 lost"));
}

TEST_F(EventLogTest, ADaemonThatWentAwayMakesTheReportFail) {
    CEventLog events(kSource, &log);
    // Here the socket goes away after the event log was created, where the test above stops it
    // beforehand; the call fails both times, yet the note is still written.
    daemon.stop();
    EXPECT_FALSE(events.LogEvent(CEventLog::eError, "gone"));
    EXPECT_THAT(readFile(logPath), EndsWith("event id 4294967295 gone"));
}

// A source's message modules as its event-log key names them.
class EventMessageModulesTest : public registry_testing::RegistryFixture {
protected:
    EventMessageModulesTest() {
        testing_support::writeFile(messages.file("events.str"), "7\tPort %2 failed.%1\n8\t\n9\tNeeds %3\n");
        testing_support::writeFile(messages.file("categories.str"), "2\tDevice\n");
        // A file holding just a comment still loads as a module, but has no texts to offer; the
        // rendering test relies on that difference.
        testing_support::writeFile(messages.file("none.str"), "# no texts\n");
        setenv("CORVANTIS_TEST_MESSAGES", messages.path().c_str(), 1);
    }
    ~EventMessageModulesTest() override { unsetenv("CORVANTIS_TEST_MESSAGES"); }

    static void registerFiles(const std::string& source, const char* categoryFile, const char* eventFile) {
        const std::string path = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\" + source;
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, path.c_str(), nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr),
                  0);
        if (categoryFile) {
            ASSERT_EQ(key.SetValue(categoryFile, "CategoryMessageFile"), 0);
        }
        if (eventFile) {
            ASSERT_EQ(key.SetValue(eventFile, "EventMessageFile"), 0);
        }
    }

    testing_support::TempFolder messages;
};

TEST_F(EventMessageModulesTest, EachNamedFileThatCanBeReadIsLoaded) {
    // A source without a key gives no result at all, while a key without values gives a result
    // with both modules empty, as the first case below shows.
    EXPECT_FALSE(LoadEventMessageModules(kSource)) << "no key";
    struct Case {
        const char* categoryFile;
        const char* eventFile;
        bool category;
        bool event;
    };
    const Case cases[] = {
        {nullptr, nullptr, false, false},
        {nullptr, "%CORVANTIS_TEST_MESSAGES%/events.str", false, true},
        {"%CORVANTIS_TEST_MESSAGES%/categories.str", "%CORVANTIS_TEST_MESSAGES%/events.str", true, true},
        {"%CORVANTIS_TEST_MESSAGES%/absent.str", "%CORVANTIS_TEST_MESSAGES%/absent.str", false, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        // Numbering the sources gives each case a key of its own, so values set for one case
        // cannot carry over to the next.
        const std::string source = kSource + std::to_string(++number);
        registerFiles(source, c.categoryFile, c.eventFile);
        const std::optional<EventMessageModules> modules = LoadEventMessageModules(source);
        ASSERT_TRUE(modules) << source;
        EXPECT_EQ(modules->category.has_value(), c.category) << source;
        EXPECT_EQ(modules->event.has_value(), c.event) << source;
    }
}

TEST_F(EventMessageModulesTest, ARecordIsRenderedOrItsFailureNamed) {
    struct Case {
        const char* eventFile;
        DWORD eventId;
        const char* expected;
    };
    // The high part of the id does not count: 0xC0020007 finds text 7, whose %2 becomes COM3 and
    // whose %1 becomes nothing. Text 9 asks for %3, which is not supplied.
    const Case cases[] = {
        {"events.str", 0xC0020007, "Port COM3 failed."},
        {"events.str", 0xC0020006, "UNKNOWN"}, // no text for the event
        {"events.str", 9, "UNKNOWN"},          // names an insertion string not given
        {"events.str", 8, "ERROR_SUCCESS"},    // an empty text
        {"none.str", 7, "ERROR_RESOURCE_DATA_NOT_FOUND"},
    };
    for (const Case& c : cases) {
        EventMessageModules modules;
        modules.category = platform::eventlog::loadMessageModule(messages.file("categories.str"));
        modules.event = platform::eventlog::loadMessageModule(messages.file(c.eventFile));
        ASSERT_TRUE(modules.category && modules.event) << c.eventFile;
        EXPECT_EQ(RenderEventRecord(modules, c.eventId, "COM3"), c.expected) << c.eventId;
    }
    EventMessageModules withoutCategory;
    withoutCategory.event = platform::eventlog::loadMessageModule(messages.file("events.str"));
    // Without a category module the result is an empty string, even though text 7 exists in the
    // event module.
    EXPECT_EQ(RenderEventRecord(withoutCategory, 7, "COM3"), "");
}

} // namespace
