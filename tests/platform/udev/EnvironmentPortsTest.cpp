/*
 * Tests how a list of ports given as text is parsed and then served as a port source. Entries have
 * the form path=description and are separated by semicolons; the good ones become ports and the
 * bad ones become refusal messages, independently of each other. The source built from the ports
 * lists them on every call but reports them as arrivals only once, and its descriptor is readable
 * just as long as those arrivals have not been taken.
 */
#include "platform/udev/EnvironmentPorts.h"
#include "tests/platform/udev/Readable.h"

#include <gtest/gtest.h>

using namespace platform::udev;
using testing_support::readable;

namespace {

struct Named {
    std::string path;
    std::string description;
};

// One input text with the ports and the complete refusal messages it must give, both in the order
// of the entries.
struct ParseCase {
    const char* text;
    std::vector<Named> ports;
    std::vector<std::string> refusals;
};

TEST(EnvironmentPortsTest, EntriesBecomePortsAndMalformedOnesAreRefusedByNumberAndReason) {
    // Empty entries are skipped without a refusal, and only the first '=' splits, so
    // "/dev/pts/3=a=b" has the description "a=b". Entry numbers start at 1 and count accepted
    // entries too: in "/dev/pts/1=x;=USB Serial Port" the second is the one refused. Spaces are
    // not trimmed, so a leading one makes the path not absolute. Of two entries with the same path
    // the first wins.
    const ParseCase cases[] = {
        {"", {}, {}},
        {"/dev/pts/7=USB Serial Port", {{"/dev/pts/7", "USB Serial Port"}}, {}},
        {"/dev/pts/7=USB Serial Port;/dev/pts/8=Corvantis USB Serial Port;",
         {{"/dev/pts/7", "USB Serial Port"}, {"/dev/pts/8", "Corvantis USB Serial Port"}},
         {}},
        {";;/dev/pts/3=a=b", {{"/dev/pts/3", "a=b"}}, {}},
        {"/dev/pts/7",
         {},
         {"CORVANTIS_PORTS entry 1 \"/dev/pts/7\" refused: no '=' between device path and description"}},
        {"/dev/pts/1=x;=USB Serial Port",
         {{"/dev/pts/1", "x"}},
         {"CORVANTIS_PORTS entry 2 \"=USB Serial Port\" refused: no device path"}},
        {"pts/7=USB Serial Port;/dev/pts/2=y",
         {{"/dev/pts/2", "y"}},
         {"CORVANTIS_PORTS entry 1 \"pts/7=USB Serial Port\" refused: the device path is not absolute"}},
        {" /dev/pts/7=USB Serial Port",
         {},
         {"CORVANTIS_PORTS entry 1 \" /dev/pts/7=USB Serial Port\" refused: the device path is not "
          "absolute"}},
        {"/dev/pts/7=", {}, {"CORVANTIS_PORTS entry 1 \"/dev/pts/7=\" refused: no description"}},
        {"/dev/pts/7=a;/dev/pts/7=b",
         {{"/dev/pts/7", "a"}},
         {"CORVANTIS_PORTS entry 2 \"/dev/pts/7=b\" refused: the device path is named a second time"}},
    };
    for (const ParseCase& c : cases) {
        const EnvironmentPorts parsed = parseEnvironmentPorts(c.text);
        EXPECT_EQ(parsed.refusals, c.refusals) << c.text;
        // Fatal, because the loop below indexes both lists with the expected size.
        ASSERT_EQ(parsed.ports.size(), c.ports.size()) << c.text;
        for (size_t i = 0; i < c.ports.size(); ++i) {
            EXPECT_EQ(parsed.ports[i].path, c.ports[i].path) << c.text;
            EXPECT_EQ(parsed.ports[i].description, c.ports[i].description) << c.text;
        }
    }
}

// The text names no ids, so the parser fills in the same fixed pair for a named port.
TEST(EnvironmentPortsTest, ANamedPortCarriesTheIdsOfTheDevicesConverter) {
    const EnvironmentPorts parsed = parseEnvironmentPorts("/dev/pts/7=USB Serial Port");
    ASSERT_EQ(parsed.ports.size(), 1u);
    EXPECT_EQ(parsed.ports[0].vendorId, "0403");
    EXPECT_EQ(parsed.ports[0].productId, "6001");
}

TEST(EnvironmentPortsTest, PortsAreListedAlwaysAndReportedAsArrivedOnceAtStart) {
    EnvironmentPortSource source(parseEnvironmentPorts("/dev/pts/7=USB Serial Port;/dev/pts/8=Other").ports);
    // Readable from the start, so a program that polls the descriptor learns of the ports without
    // a special first step.
    EXPECT_TRUE(readable(source.changeDescriptor()));

    const std::vector<PortChange> changes = source.takeChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].event, DBT_DEVICEARRIVAL);
    EXPECT_EQ(changes[0].port.path, "/dev/pts/7");
    EXPECT_EQ(changes[1].port.path, "/dev/pts/8");
    // Taking the changes also clears the descriptor; if it stayed readable, a polling loop would
    // keep waking for nothing.
    EXPECT_FALSE(readable(source.changeDescriptor()));
    EXPECT_TRUE(source.takeChanges().empty());

    // Listing twice shows that neither taking the changes nor an earlier listing uses up the
    // ports.
    for (int listing = 0; listing < 2; ++listing) {
        std::vector<PortInfo> ports;
        EXPECT_EQ(source.listPorts(ports), 0u);
        EXPECT_EQ(ports.size(), 2u);
    }
}

TEST(EnvironmentPortsTest, NoPortsNoArrivals) {
    // With nothing to announce, the descriptor must not wake anyone even once.
    EnvironmentPortSource source({});
    EXPECT_FALSE(readable(source.changeDescriptor()));
    EXPECT_TRUE(source.takeChanges().empty());
}

} // namespace
