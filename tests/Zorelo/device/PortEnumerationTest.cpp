/*
 * Checks how serial ports are found, numbered and filtered. Most tests fill a fake source, run an
 * enumerator on the catalog over it and compare the numbers and descriptions it returns; a port's
 * number is its place in the list, counted from 1. The result vectors start with stale entries, so
 * each call also has to show that it replaces them. One test builds the program's own catalog from
 * an environment variable, and others put pseudo-terminals and files behind the names to see which
 * ports count as present.
 */
#include "Zorelo/device/PortCatalogSetup.h"
#include "Zorelo/device/PortEnumerators.h"
#include "Zorelo/device/UsbSerialPorts.h"

#include "platform/errors/Win32Errors.h"
#include "platform/serial/SerialPort.h"
#include "tests/Zorelo/device/PortCatalogFixture.h"
#include "tests/support/ProgramLogFixture.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using device_testing::describedPort;

namespace {

// number is compared only where the name qualifies; a refused name promises nothing about it.
struct NameCase {
    const char* name;
    bool colonAllowed;
    bool qualifies;
    DWORD number;
};

// Letter case does not matter. Too many digits are refused rather than wrapped: 99999999999 does
// not fit a DWORD, whose largest value is 4294967295.
TEST(PortNameCheckTest, OnlyComFollowedByDigitsQualifiesAndAColonOnlyWhereAllowed) {
    const NameCase cases[] = {
        {"COM12", false, true, 12},
        {"com3", false, true, 3},
        {"CoM7", true, true, 7},
        {"COM1:", true, true, 1},
        {"COM1:", false, false, 0},
        {"COM", true, false, 0},
        {"COMx", false, false, 0},
        {"COM1A", false, false, 0},
        {"LPT1", false, false, 0},
        {"", false, false, 0},
        {"COM99999999999", false, false, 0},
    };
    for (const NameCase& c : cases) {
        DWORD number = 0;
        EXPECT_EQ(QualifyingPortNumber(c.name, c.colonAllowed, number), c.qualifies) << c.name;
        if (c.qualifies) {
            EXPECT_EQ(number, c.number) << c.name;
        }
    }
    // This one judges only what follows "COM": no digits at all is refused even where a colon is
    // allowed.
    EXPECT_FALSE(IsPortNumberText("", true));
    EXPECT_TRUE(IsPortNumberText("1:", true));
}

// The stale entries would survive in the results if a search appended to its output instead of
// starting anew.
class FindUSBSerialPortsTest : public device_testing::ProgramLogFixture {
protected:
    device_testing::FakePorts ports;
    std::vector<DWORD> numbers{99};
    std::vector<std::string> descriptions{"stale"};
};

// The first and fourth of five ports match, hence the numbers 1 and 4: ports that are passed over
// still use up their number. A "(COM2)" at the end, lower case or an empty description is enough
// to be passed over.
TEST_F(FindUSBSerialPortsTest, KeepsOnlyTheConvertersExactDescriptionsInListOrder) {
    ports.source().setPorts({
        describedPort("/dev/ttyUSB0", "USB Serial Port"),
        describedPort("/dev/ttyUSB1", "USB Serial Port (COM2)"),
        describedPort("/dev/ttyACM0", "usb serial port"),
        describedPort("/dev/ttyUSB2", "Corvantis USB Serial Port"),
        describedPort("/dev/ttyUSB3", ""),
    });
    EXPECT_EQ(FindUSBSerialPorts(ports.catalog(), numbers, descriptions), 2);
    EXPECT_EQ(numbers, (std::vector<DWORD>{1, 4}));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"USB Serial Port", "Corvantis USB Serial Port"}));

    const std::string log = takeLog();
    EXPECT_NE(log.find("FindUSBSerialPorts: check interface: <USB Serial Port (COM2)>"), std::string::npos);
    EXPECT_NE(log.find("FindUSBSerialPorts: KT device <Corvantis USB Serial Port>"), std::string::npos);
    EXPECT_NE(log.find("FindUSBSerialPorts: counted 2 KT interface(s)"), std::string::npos);
    // Walked from the last entry to the first.
    EXPECT_LT(log.find("check interface: <Corvantis USB Serial Port>"),
              log.find("check interface: <USB Serial Port>"));
}

// A listing error is not reported to the caller as such: the count is 0, and both vectors come
// back empty like after a search without a match.
TEST_F(FindUSBSerialPortsTest, AFailedEnumerationCountsNothing) {
    ports.source().setListingError(platform::ERROR_ACCESS_DENIED);
    EXPECT_EQ(FindUSBSerialPorts(ports.catalog(), numbers, descriptions), 0);
    EXPECT_TRUE(numbers.empty());
    EXPECT_TRUE(descriptions.empty());
    EXPECT_NE(takeLog().find("FindUSBSerialPorts: counted 0 KT interface(s)"), std::string::npos);
}

// Unlike the search above, this keeps ports whatever their description, even an empty one.
TEST_F(FindUSBSerialPortsTest, TheEnumeratorListsEveryPortAndFailsOnlyWithNothingListed) {
    ports.source().setPorts({describedPort("/dev/ttyUSB0", ""), describedPort("/dev/ttyUSB1", "Other")});
    ASSERT_TRUE(EnumeratePortsWithDescriptions(ports.catalog(), numbers, descriptions));
    EXPECT_EQ(numbers, (std::vector<DWORD>{1, 2}));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"", "Other"}));

    // Narrowed to one device path, the port keeps its number from the whole list: 2, not 1.
    ASSERT_TRUE(EnumerateDevicePortsWithDescriptions(ports.catalog(), "/dev/ttyUSB1", numbers, descriptions));
    EXPECT_EQ(numbers, (std::vector<DWORD>{2}));
    EXPECT_EQ(descriptions, (std::vector<std::string>{"Other"}));

    // The source's error reaches the caller through lastError as well as the log, where
    // ERROR_GEN_FAILURE appears as 31.
    ports.source().setListingError(platform::ERROR_GEN_FAILURE);
    EXPECT_FALSE(EnumeratePortsWithDescriptions(ports.catalog(), numbers, descriptions));
    EXPECT_EQ(platform::lastError(), platform::ERROR_GEN_FAILURE);
    EXPECT_TRUE(numbers.empty());
    EXPECT_NE(takeLog().find("a port source could not list its ports, error 31"), std::string::npos);
}

TEST_F(FindUSBSerialPortsTest, TheProgramsCatalogLogsEveryRefusedEntryOfTheVariableAndKeepsTheOthers) {
    // Entries are separated by semicolons and split at '='. The second has none and is refused by
    // its position, counted from 1, without costing the first its place.
    setenv("CORVANTIS_PORTS", "/dev/pts/71=USB Serial Port;/dev/pts/72", 1);
    const auto catalog = OpenPortCatalog();
    // The variable is needed only while the catalog is opened; removing it at once keeps it from
    // leaking into other tests.
    unsetenv("CORVANTIS_PORTS");
    ASSERT_TRUE(catalog);
    EXPECT_NE(
        takeLog().find("OpenPortCatalog: CORVANTIS_PORTS entry 2 \"/dev/pts/72\" refused: no '=' between "
                       "device path and description"),
        std::string::npos);
    // At least one, not exactly one: the program's catalog may also list real ports of the machine
    // running the test. The entry from the variable comes first among the matches.
    EXPECT_GE(FindUSBSerialPorts(*catalog, numbers, descriptions), 1);
    EXPECT_EQ(catalog->pathOfNumber(numbers.front()), "/dev/pts/71");
}

// COM1 a free pseudo-terminal, COM2 one held by another opener, COM3 gone, COM4 a plain file.
class DormantEnumeratorsTest : public testing::Test {
protected:
    DormantEnumeratorsTest() {
        DWORD error = 0;
        // Kept open for the whole test, since the second terminal counts as in use only while this
        // object lives.
        holder = platform::serial::SerialPort::open(held.slavePath(), error);
        testing_support::writeFile(folder.file("plain"), "x");
        // The order here gives the numbers 1 to 4 that the tests expect.
        ports.source().setPorts({describedPort(free.slavePath(), "USB Serial Port"),
                                 describedPort(held.slavePath(), "USB Serial Port"),
                                 describedPort(folder.file("gone"), "USB Serial Port"),
                                 describedPort(folder.file("plain"), "USB Serial Port")});
    }

    testing_support::PseudoTerminal free;
    testing_support::PseudoTerminal held;
    std::unique_ptr<platform::serial::SerialPort> holder;
    testing_support::TempFolder folder;
    device_testing::FakePorts ports;
    std::vector<DWORD> numbers{99};
};

// A port that is refused because someone else has it still exists, so number 2 is listed. The
// missing path and the plain file are not serial ports and drop out.
TEST_F(DormantEnumeratorsTest, ProbingFindsThePortsThatOpenOrAreInUse) {
    // If the holder had failed to open, number 2 would pass as a free port and the case in use
    // would go untested.
    ASSERT_TRUE(holder);
    EXPECT_TRUE(EnumeratePortsByOpening(ports.catalog(), numbers));
    EXPECT_EQ(numbers, (std::vector<DWORD>{1, 2}));
}

// The same two ports as by probing, though one of them is held: being in use does not keep a
// device from having a default configuration.
TEST_F(DormantEnumeratorsTest, TheDefaultConfigurationExistsForCharacterDevices) {
    EXPECT_TRUE(EnumeratePortsByDefaultConfig(ports.catalog(), numbers));
    EXPECT_EQ(numbers, (std::vector<DWORD>{1, 2}));
}

// These three go by the listing alone and never ask whether a port is usable, so even the missing
// path and the plain file get their numbers.
TEST_F(DormantEnumeratorsTest, NameListsGiveEveryListedPortAndFailWithTheListing) {
    using Enumerator = bool (*)(platform::udev::PortCatalog&, std::vector<DWORD>&);
    const Enumerator enumerators[] = {EnumeratePortsByDeviceNames, EnumeratePortsByPortNames,
                                      EnumeratePortsBySerialPortQuery};
    for (const Enumerator enumerate : enumerators) {
        // Clears the error left by the previous enumerator's round; the source is shared by all
        // three.
        ports.source().setListingError(platform::ERROR_SUCCESS);
        EXPECT_TRUE(enumerate(ports.catalog(), numbers));
        EXPECT_EQ(numbers, (std::vector<DWORD>{1, 2, 3, 4}));
        ports.source().setListingError(platform::ERROR_NOT_READY);
        EXPECT_FALSE(enumerate(ports.catalog(), numbers));
        EXPECT_EQ(platform::lastError(), platform::ERROR_NOT_READY);
        // The four numbers of the successful call are gone: a failed listing must not leave old
        // results behind.
        EXPECT_TRUE(numbers.empty());
    }
}

} // namespace
