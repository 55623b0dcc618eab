/*
 * Tests the catalog that merges several port sources into one numbered list. A port gets its
 * number the first time the catalog sees it, in a listing or in a change, and keeps it by
 * identity, so a device that returns under another path has its old number. The tests set up
 * ports, errors and changes in two fake sources and read the result through the catalog, including
 * its single descriptor for the changes of both.
 */
#include "platform/udev/PortCatalog.h"

#include "platform/errors/Win32Errors.h"
#include "platform/udev/FakePortSource.h"
#include "tests/platform/udev/Readable.h"

#include <gtest/gtest.h>

using namespace platform::udev;
using testing_support::readable;

namespace {

// With the identity left empty, the catalog uses the path as the port's identity.
PortInfo port(const std::string& path, const std::string& identity = "",
              const std::string& description = "d") {
    PortInfo info;
    info.path = path;
    info.identity = identity;
    info.description = description;
    return info;
}

// A catalog over two fake sources, the first taking precedence.
class PortCatalogTest : public testing::Test {
protected:
    PortCatalogTest() {
        auto firstSource = std::make_unique<FakePortSource>();
        auto secondSource = std::make_unique<FakePortSource>();
        // The plain pointers are taken before the sources are moved into the catalog, which owns
        // them from then on. They stay usable for as long as the catalog lives.
        first = firstSource.get();
        second = secondSource.get();
        std::vector<std::unique_ptr<PortSource>> sources;
        sources.push_back(std::move(firstSource));
        sources.push_back(std::move(secondSource));
        catalog = std::make_unique<PortCatalog>(std::move(sources));
    }

    // Lists the ports and checks the returned error. A mismatch does not stop the test, and the
    // ports are returned even when an error is expected.
    std::vector<PortInfo> listed(DWORD expectedError = platform::ERROR_SUCCESS) {
        std::vector<PortInfo> ports;
        EXPECT_EQ(catalog->listPorts(ports), expectedError);
        return ports;
    }

    FakePortSource* first = nullptr;
    FakePortSource* second = nullptr;
    std::unique_ptr<PortCatalog> catalog;
};

TEST_F(PortCatalogTest, NumbersFollowFirstSightAndSurviveRemovalAndReplugging) {
    first->setPorts({port("/dev/pts/4")});
    // Numbers run on across the sources in their order: the port of the first gets 1, those of the
    // second get 2 and 3.
    second->setPorts(
        {port("/dev/ttyUSB0", "usb:0403:6001:A1:00"), port("/dev/ttyACM0", "usb:2341:0043:X:00")});
    std::vector<PortInfo> ports = listed();
    ASSERT_EQ(ports.size(), 3u);
    EXPECT_EQ(ports[0].number, 1u);
    EXPECT_EQ(ports[1].number, 2u);
    EXPECT_EQ(ports[2].number, 3u);
    EXPECT_EQ(ports[0].identity, "/dev/pts/4");

    // The converter comes back on another node: same number, new path.
    second->setPorts({port("/dev/ttyUSB1", "usb:0403:6001:A1:00")});
    ports = listed();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[1].path, "/dev/ttyUSB1");
    EXPECT_EQ(ports[1].number, 2u);
    EXPECT_EQ(catalog->pathOfNumber(2), "/dev/ttyUSB1");
    // This port is no longer listed, but its number stays taken and still leads to its last path.
    // Numbers that were never given, here 0 and 4, lead to nothing.
    EXPECT_EQ(catalog->pathOfNumber(3), "/dev/ttyACM0");
    EXPECT_EQ(catalog->pathOfNumber(0), std::nullopt);
    EXPECT_EQ(catalog->pathOfNumber(4), std::nullopt);
}

TEST_F(PortCatalogTest, AnEarlierSourceHidesTheSamePathOfALaterOne) {
    first->setPorts({port("/dev/ttyUSB0", "", "USB Serial Port")});
    // The first entry has the path already listed by the earlier source, so it is dropped despite
    // its different identity. It uses up no number either: the next port gets 2, not 3.
    second->setPorts({port("/dev/ttyUSB0", "usb:0403:6001:A1:00", "Other"), port("/dev/ttyUSB1")});
    const std::vector<PortInfo> ports = listed();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].description, "USB Serial Port");
    EXPECT_EQ(ports[1].path, "/dev/ttyUSB1");
    EXPECT_EQ(ports[1].number, 2u);
}

TEST_F(PortCatalogTest, ASourceThatCannotListGivesItsErrorAndTheOthersStillList) {
    // One failing source must not empty the list. The caller gets the error and the ports of the
    // other source together, so an error does not mean that the list is useless.
    first->setListingError(platform::ERROR_ACCESS_DENIED);
    second->setPorts({port("/dev/ttyUSB0")});
    const std::vector<PortInfo> ports = listed(platform::ERROR_ACCESS_DENIED);
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].path, "/dev/ttyUSB0");
}

TEST_F(PortCatalogTest, ChangesOfEverySourceWakeOneDescriptorAndCarryNumbers) {
    second->setPorts({port("/dev/ttyUSB0")});
    // This listing gives the port number 1, which its removal is expected to carry below.
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_FALSE(readable(catalog->changeDescriptor()));

    // Never listed before, so the change itself has to give it a number, the next free one, 2.
    first->arrive(port("/dev/pts/9"));
    second->remove("/dev/ttyUSB0");
    // A removal of a path the catalog does not know is dropped, which is why two changes come out
    // and not three.
    second->remove("/dev/never-listed");
    EXPECT_TRUE(readable(catalog->changeDescriptor()));

    const std::vector<PortChange> changes = catalog->takeChanges();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].event, DBT_DEVICEARRIVAL);
    EXPECT_EQ(changes[0].port.path, "/dev/pts/9");
    EXPECT_EQ(changes[0].port.number, 2u);
    EXPECT_EQ(changes[1].event, DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(changes[1].port.number, 1u);
    EXPECT_FALSE(readable(catalog->changeDescriptor()));
    EXPECT_TRUE(catalog->takeChanges().empty());
}

TEST_F(PortCatalogTest, APortBeyondTheLastNumberIsNotListed) {
    std::vector<PortInfo> many;
    // Makes one port more than there are numbers: 256 ports for the highest number 255. The first
    // 255 are listed in order and the last one is left out.
    for (DWORD n = 1; n <= kHighestPortNumber + 1; ++n)
        many.push_back(port("/dev/fake" + std::to_string(n)));
    second->setPorts(many);
    const std::vector<PortInfo> ports = listed();
    ASSERT_EQ(ports.size(), kHighestPortNumber);
    EXPECT_EQ(ports.back().number, kHighestPortNumber);
    EXPECT_EQ(catalog->pathOfNumber(kHighestPortNumber), "/dev/fake255");
}

// The fake source supplies only ports, so the device list is made from them, with "Ports" as the
// class name and the port's description carried over.
TEST_F(PortCatalogTest, TheDeviceListOfASourceWithoutOneIsItsPorts) {
    first->setPorts({port("/dev/pts/4", "", "USB Serial Port")});
    std::vector<PresentDevice> devices;
    EXPECT_EQ(catalog->listDevices(devices), platform::ERROR_SUCCESS);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].className, "Ports");
    EXPECT_EQ(devices[0].description, "USB Serial Port");
}

} // namespace
