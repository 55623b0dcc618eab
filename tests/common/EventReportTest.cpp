#include "common/EventReport.h"
#include "Varlok/CRegKey.h"
#include "Varlok/CUtilities.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/registry/Registry.h"
#include "tests/support/LogSocketReceiver.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

constexpr std::time_t kReportTime = 1700000000; // 14/11/2023 22:13:20 UTC
// This is kReportTime written out in UTC, so the two constants must change together.
constexpr const char* kTimeLine = "Time: 14/11/2023 22:13:20\r\n";
constexpr WORD kCategory = 2;
constexpr DWORD kEventId = 7;

// The event source is registered once per process, so one daemon serves every test.
testing_support::LogSocketReceiver& sharedDaemon() {
    static testing_support::LogSocketReceiver daemon;
    return daemon;
}

// Expected strings take the system's wording from here instead of spelling it out, so they don't
// depend on how the platform phrases an error.
std::string description(const char* caller, DWORD code) {
    std::string text;
    CUtilities::GetSystemErrorDescription(caller, code, text);
    return text;
}

// The insertion strings of a datagram: what follows "Event ID: ..., category ...[, user ...]: ".
std::string insertionStrings(const std::string& datagram) {
    // Searching from "category " skips the ": " inside "Event ID: "; the next ": " ends the
    // fields, with or without a user. The message may hold further colons, since only the first
    // one after the category counts. If either search fails, the result is an empty string.
    const std::size_t fields = datagram.find("category ");
    const std::size_t strings = datagram.find(": ", fields);
    return strings == std::string::npos ? std::string() : datagram.substr(strings + 2);
}

class EventReportTest : public testing::Test {
protected:
    // The body runs after all members are built, so the temporary root already exists. Registry
    // connections are closed once the variable points there, so that none opened under the earlier
    // setting stays in use.
    EventReportTest() {
        setenv("XDG_CONFIG_HOME", environment.root().path().c_str(), 1);
        platform::registry::closeAllConnections();
        // A high trace level lets the echoes through; tests about filtering lower it themselves.
        StoreTraceLevel(TRACE_DEBUG4);
        // Datagrams left by an earlier test would be taken for this test's own. The loop has no
        // body, so it relies on isEmpty() itself to take a waiting datagram away.
        while (!daemon.isEmpty()) {
        }
    }
    // Runs before the members are destroyed, so the registry connections are closed while the
    // temporary folder still exists.
    ~EventReportTest() override {
        StoreTraceLevel(TRACE_INFO);
        platform::registry::closeAllConnections();
        unsetenv("XDG_CONFIG_HOME");
    }

    // The size of 0 and null pointer at the end mean a report without raw data.
    std::string reportError(DWORD code, const char* message, int level = TRACE_ERROR,
                            int eventLevel = TRACE_ERROR) {
        return ReportEventNoSid("Caller", "Zorelo", code, message, level, kCategory, kEventId, eventLevel, 0,
                                nullptr);
    }

    testing_support::LogSocketReceiver& daemon = sharedDaemon();
    testing_support::IsolatedEnvironment environment; // local time is UTC
    // Declared before useClock, which refers to it and therefore has to be destroyed first.
    platform::ManualClock clock{kReportTime};
    platform::ScopedClock useClock{clock};
    testing_support::TestApplication application;
};

TEST_F(EventReportTest, AReportAboveTheEventLevelIsOnlyEchoed) {
    // A warning lies above the error level, so no event is written, yet the caller still gets the
    // time line back.
    const std::string text = reportError(0, "port gone", TRACE_WARNING, TRACE_ERROR);
    EXPECT_TRUE(daemon.isEmpty());
    EXPECT_THAT(application.logText(), HasSubstr("Caller (0) port gone"));
    EXPECT_EQ(text, kTimeLine);
}

TEST_F(EventReportTest, TheEchoFollowsTheReportsLevel) {
    // Only the trace level changes here; the event level keeps its default and has no say in the
    // echo.
    StoreTraceLevel(TRACE_ERROR);
    (void)reportError(0, "quiet warning", TRACE_WARNING);
    (void)reportError(0, "loud error", TRACE_ERROR);
    EXPECT_THAT(application.logText(), Not(HasSubstr("quiet warning")));
    EXPECT_THAT(application.logText(), HasSubstr("Caller (0) loud error"));
}

TEST_F(EventReportTest, HeaderAndMessageTextComeFromCodeAndMessage) {
    const std::string described = description("Caller", 5);
    struct Case {
        DWORD code;
        const char* message;
        std::string strings;
        const char* echo;
    };
    // A code other than 0 adds its number and the system's description; code 0 leaves both out. An
    // empty message and a null one differ: the empty one gets the "unexpected NULL message"
    // wording in the event, the null one gets "<no msg>" in the echo.
    const Case cases[] = {
        {5, "port gone", "Zorelo error: 5: port gone: " + described, "Caller (5) port gone"},
        {5, "", "Zorelo error: 5: unexpected NULL message with error: " + described, "Caller (5) "},
        {5, nullptr, "Zorelo error: 5: " + described, "Caller (5) <no msg>"},
        {0, "port gone", "Zorelo error: port gone", "Caller (0) port gone"},
        {0, nullptr, "Zorelo error: ", "Caller (0) <no msg>"},
    };
    for (const Case& c : cases) {
        (void)reportError(c.code, c.message);
        // Receiving one datagram per report keeps the queue in step with the table.
        const auto datagram = daemon.receive();
        ASSERT_TRUE(datagram) << c.strings;
        EXPECT_EQ(insertionStrings(*datagram), c.strings);
        EXPECT_THAT(application.logText(), HasSubstr(c.echo));
    }
}

TEST_F(EventReportTest, LevelsChooseTheEventTypeAndHeader) {
    struct Case {
        int level;
        const char* priority;
        const char* header;
    };
    // The syslog priority is facility * 8 + severity. With facility 1 (user), error is 8 + 3 = 11,
    // warning 8 + 4 = 12 and information 8 + 6 = 14. Levels 0 and 8 lie outside 1 to 7 and fall
    // back to an error, with a line break after the header.
    const Case cases[] = {
        {1, "<11>", "Zorelo error: msg"},
        {2, "<12>", "Zorelo warning: msg"},
        {3, "<14>", "Zorelo information: msg"},
        {4, "<14>", "Zorelo debug information: msg"},
        {7, "<14>", "Zorelo debug information: msg"},
        {0, "<11>", "Zorelo error:\n msg"},
        {8, "<11>", "Zorelo error:\n msg"},
    };
    // The event level of 8 is as high as the highest level in the table, so every row is written.
    for (const Case& c : cases) {
        (void)reportError(0, "msg", c.level, 8);
        const auto datagram = daemon.receive();
        ASSERT_TRUE(datagram) << c.level;
        EXPECT_THAT(*datagram, StartsWith(c.priority)) << c.level;
        EXPECT_EQ(insertionStrings(*datagram), c.header) << c.level;
    }
}

TEST_F(EventReportTest, EventLevel255NeverWritesAnEvent) {
    // As a plain threshold 255 would let all these levels through, so it has to be handled as a
    // special value that turns events off.
    for (int level : {0, 1, 7})
        (void)reportError(0, "never", level, 255);
    EXPECT_TRUE(daemon.isEmpty());
    EXPECT_THAT(application.logText(), HasSubstr("Caller (0) never"));
}

TEST_F(EventReportTest, RawDataIsDumpedIntoTheTextAndTheEcho) {
    // The same three bytes appear as a spaced dump, "01 02 41", in the returned text, and as the
    // unbroken "010241" at the end of the datagram.
    const BYTE data[] = {0x01, 0x02, 0x41};
    const std::string text = ReportEventNoSid("Caller", "Zorelo", 0, "frame", TRACE_ERROR, kCategory,
                                              kEventId, TRACE_ERROR, 3, data);
    EXPECT_THAT(text, StartsWith(kTimeLine));
    EXPECT_THAT(text, HasSubstr("HexDump: Caller:atmls Raw data, 3 bytes"));
    EXPECT_THAT(text, HasSubstr("01 02 41"));
    EXPECT_THAT(application.logText(), HasSubstr("HexDump: Caller (0) frame, 3 bytes"));
    const auto datagram = daemon.receive();
    ASSERT_TRUE(datagram);
    EXPECT_THAT(*datagram, EndsWith("Zorelo error: frame Raw data: 010241"));
}

TEST_F(EventReportTest, RawDataWithoutSizeOrPointerIsLoggedAsBad) {
    const BYTE data[] = {0x01};
    struct Case {
        DWORD size;
        const void* data;
        const char* logged;
    };
    // Size and pointer must both be given. If one is missing, a "(bad)" line is logged and the
    // dump is left out of the returned text, but the report is still echoed and sent.
    const Case cases[] = {
        {0, data, "HexDump: Caller:atmls Raw data (bad), 0 byte"},
        {4, nullptr, "HexDump: Caller:atmls Raw data (bad), 4 bytes at (nil) - data pointer is null"},
    };
    for (const Case& c : cases) {
        const std::string text = ReportEventNoSid("Caller", "Zorelo", 0, "frame", TRACE_ERROR, kCategory,
                                                  kEventId, TRACE_ERROR, c.size, c.data);
        EXPECT_EQ(text, kTimeLine) << c.logged;
        EXPECT_THAT(application.logText(), HasSubstr(c.logged));
        EXPECT_THAT(application.logText(), HasSubstr("Caller (0) frame"));
        const auto datagram = daemon.receive();
        ASSERT_TRUE(datagram);
        EXPECT_THAT(*datagram, Not(HasSubstr("Raw data")));
    }
}

TEST_F(EventReportTest, TheBadRawDataLineIsAWarning) {
    // At this trace level warnings are dropped from the log, which shows the level of the "(bad)"
    // line.
    StoreTraceLevel(TRACE_ERROR);
    (void)ReportEventNoSid("Caller", "Zorelo", 0, "frame", TRACE_ERROR, kCategory, kEventId, TRACE_ERROR, 4,
                           nullptr);
    EXPECT_THAT(application.logText(), Not(HasSubstr("Raw data (bad)")));
}

TEST_F(EventReportTest, TheSourceIsRegisteredOnceUnderTheFirstName) {
    (void)reportError(0, "first");
    (void)ReportEventNoSid("Caller", "Other", 0, "second", TRACE_ERROR, kCategory, kEventId, TRACE_ERROR, 0,
                           nullptr);
    const auto first = daemon.receive();
    const auto second = daemon.receive();
    ASSERT_TRUE(first && second);
    // The ident keeps the name the source was registered with, while the header inside the message
    // uses the name passed with each call, hence "Other error" under the Zorelo ident.
    const std::string ident = " Zorelo[" + std::to_string(::getpid()) + "]: ";
    EXPECT_THAT(*first, HasSubstr(ident));
    EXPECT_THAT(*second, HasSubstr(ident));
    EXPECT_EQ(insertionStrings(*second), "Other error: second");
}

TEST_F(EventReportTest, TheVariantWithTheAccountNamesTheUserAndIsNotEchoed) {
    const std::string text = ReportEventWithSid("Caller", "Zorelo", 0, "with sid", TRACE_ERROR, kCategory, 42,
                                                TRACE_ERROR, 0, nullptr);
    // Event ID 42 is written as eight hex digits: 0x0000002a.
    EXPECT_EQ(text, std::string(kTimeLine) + "Event ID: 0x0000002a\r\n");
    EXPECT_THAT(application.logText(), Not(HasSubstr("with sid")));
    const auto datagram = daemon.receive();
    ASSERT_TRUE(datagram);
    EXPECT_THAT(*datagram, HasSubstr(" (uid " + std::to_string(::getuid()) + "): Zorelo error: with sid"));

    // Once looked up, the account goes with every event of the process.
    (void)reportError(0, "later");
    const auto later = daemon.receive();
    ASSERT_TRUE(later);
    EXPECT_THAT(*later, HasSubstr(" (uid " + std::to_string(::getuid()) + "): "));
}

TEST_F(EventReportTest, TheTaggedReporterMarksTheCallerAndNamesTheProgram) {
    (void)ReportEventTagged("[BGTd]", 0, 0, "tagged", TRACE_ERROR, kCategory, kEventId, TRACE_ERROR, 0,
                            nullptr, true);
    EXPECT_THAT(application.logText(), HasSubstr("[BGTd]:atmlD (0) tagged"));
    (void)ReportEventMsg("[BGTd]", 0, 0, "plain", TRACE_ERROR, kCategory, kEventId, TRACE_ERROR, 0, nullptr,
                         true);
    EXPECT_THAT(application.logText(), HasSubstr("[BGTd] (0) plain"));
    // Both reports were sent before this loop, so the datagrams wait in sending order. The tag
    // marks only the echo; the two events have the same form.
    for (const char* message : {"tagged", "plain"}) {
        const auto datagram = daemon.receive();
        ASSERT_TRUE(datagram);
        EXPECT_EQ(insertionStrings(*datagram), std::string("Zorelo error: ") + message);
    }
}

TEST_F(EventReportTest, WithoutTranslationsASourceIdComesFromTheProgramsOwnTable) {
    // 34212 is the date-and-time format of the English table beside the program.
    (void)ReportEventMsg("Caller", 34212, 0, "own", TRACE_ERROR, kCategory, kEventId, TRACE_ERROR, 0, nullptr,
                         true);
    const auto datagram = daemon.receive();
    ASSERT_TRUE(datagram);
    // The text found for the source ID stands where the program's name would be, and its time
    // fields are not filled in.
    EXPECT_EQ(insertionStrings(*datagram), "%d/%m/%Y %H:%M:%S error: own");
}

TEST_F(EventReportTest, WithoutALogTheMissingLogReportWritesNothing) {
    application.SetLogAvailable(false);
    // Taken after the log is switched off, so any line that LogMessage still managed to add would
    // show as a difference.
    const std::string before = application.logText();
    LogMessage("lost line", TRACE_ERROR);
    EXPECT_TRUE(daemon.isEmpty());
    EXPECT_EQ(application.logText(), before);
}

TEST_F(EventReportTest, TheMessageTextComesFromTheRegisteredMessageFile) {
    testing_support::TempFolder messages;
    // Each line holds an event ID, a tab and the text. The ID 7 matches kEventId; %2 receives the
    // message, and %1 leaves nothing in the result.
    testing_support::writeFile(messages.file("Zorelo.str"), "7\tPort %2 failed.%1\n");
    setenv("CORVANTIS_TEST_MESSAGES", messages.path().c_str(), 1);
    // The stored path contains a variable that has to be expanded when the file is looked up, so
    // the variable must stay set until the last lookup below.
    ASSERT_EQ(CRegKey::SetValue(HKEY_LOCAL_MACHINE,
                                "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Zorelo",
                                "%CORVANTIS_TEST_MESSAGES%/Zorelo.str", "EventMessageFile"),
              0);

    EXPECT_EQ(reportError(0, "COM3"), std::string(kTimeLine) + "Port COM3 failed.");
    // An ID absent from the file and a source without a registered file both give an empty text.
    EXPECT_EQ(GetEventMessageText("Zorelo", 8, "COM3"), "");
    EXPECT_EQ(GetEventMessageText("Other", 7, "COM3"), "");
    unsetenv("CORVANTIS_TEST_MESSAGES");
}

} // namespace
