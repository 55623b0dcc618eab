/*
 * Checks that events go out as syslog datagrams through a local socket, and how their text is
 * built. The fixture's tests register a source, report a record and read what a receiver in the
 * daemon's place got. The others call the formatting functions directly, without a socket. Times
 * are fixed by a manual clock or an argument, and local time is UTC, so whole datagrams can be
 * compared.
 */
#include "platform/eventlog/EventLog.h"
#include "platform/clock/Clock.h"
#include "platform/eventlog/SyslogDatagram.h"
#include "tests/support/LogSocketReceiver.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace eventlog = platform::eventlog;
using eventlog::EventRecord;
using eventlog::EventSource;
using eventlog::EventType;

namespace {

class EventLogTest : public ::testing::Test {
protected:
    testing_support::IsolatedEnvironment environment; // local time is UTC
    platform::ManualClock clock{1700000000};          // Tue 14 Nov 2023 22:13:20 UTC
    // Takes the clock above by name, so it has to be declared after it: members are built in order
    // and destroyed in reverse.
    platform::ScopedClock useClock{clock};
    testing_support::LogSocketReceiver daemon;
};

EventRecord warningRecord() {
    EventRecord record;
    record.type = EventType::warning;
    record.category = 2;
    record.eventId = 0xC002004D;
    record.strings = {"Zorelo warning: 5:", "COM3: port gone"};
    return record;
}

TEST_F(EventLogTest, ReportSendsOneDatagramUnderTheSourceName) {
    auto source = EventSource::registerSource("Zorelo");
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->report(warningRecord()));

    // Priority 12 is facility user, 1, times 8 plus severity warning, 4. The record's two strings
    // are joined with a space.
    const std::string expected = "<12>Nov 14 22:13:20 Zorelo[" + std::to_string(::getpid()) +
                                 "]: Event ID: 0xc002004d, category 2: Zorelo warning: 5: COM3: port gone";
    EXPECT_EQ(daemon.receive(), expected);
    EXPECT_TRUE(daemon.isEmpty());
}

TEST_F(EventLogTest, RegistrationFailsWithoutALogSocket) {
    // Nothing listens at this path, and registering has to fail already, before any report.
    eventlog::setLogSocketPath(daemon.path() + ".absent");
    EXPECT_FALSE(EventSource::registerSource("Zorelo"));
}

TEST_F(EventLogTest, DatagramsReachARestartedDaemon) {
    auto source = EventSource::registerSource("Zorelo");
    ASSERT_TRUE(source);
    // The source was registered before the restart and is not registered again, so the report
    // itself must find the new socket.
    daemon.restart();
    ASSERT_TRUE(source->report(warningRecord()));
    EXPECT_TRUE(daemon.receive());
}

TEST_F(EventLogTest, ReportFailsWhenTheDaemonIsGone) {
    auto source = EventSource::registerSource("Zorelo");
    ASSERT_TRUE(source);
    daemon.stop();
    EXPECT_FALSE(source->report(warningRecord()));
}

TEST(SyslogDatagram, EventTypesMapToSeveritiesOfFacilityUser) {
    struct Case {
        EventType type;
        int priority;
    };
    for (const Case& c : {Case{EventType::error, 8 + 3}, Case{EventType::warning, 8 + 4},
                          Case{EventType::information, 8 + 6}})
        EXPECT_EQ(eventlog::syslogPriority(c.type), c.priority) << static_cast<int>(c.type);
}

TEST(SyslogDatagram, DaysBelowTenArePaddedWithASpace) {
    // The time is written as local time, so the expected hour holds only in UTC.
    testing_support::IsolatedEnvironment utc;
    EXPECT_EQ(eventlog::formatSyslogDatagram(14, 1704423845, "Zorelo", 42, "text"), // 5 Jan 2024 03:04:05
              "<14>Jan  5 03:04:05 Zorelo[42]: text");
}

TEST(SyslogDatagram, DescriptionCarriesUserAndRawData) {
    const eventlog::EventUser user{1000, "alice"};
    const BYTE data[] = {0x0a, 0xff, 0x00};
    EventRecord record = warningRecord();
    // The record holds a pointer, so the user must outlive it.
    record.user = &user;
    record.rawData = data;
    record.strings = {"Zorelo error:\n", ""};
    // The line break in the first string is kept, and each raw byte becomes two lowercase hex
    // digits with nothing between: 0a, ff and 00 give 0aff00.
    EXPECT_EQ(eventlog::describeEvent(record),
              "Event ID: 0xc002004d, category 2, user alice (uid 1000): Zorelo error:\n  Raw data: 0aff00");
}

} // namespace
