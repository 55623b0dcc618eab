/*
 * Runs the real udev source, and the catalog a program opens over it, on whatever hardware the
 * machine has. Since there may be no USB serial port, the checks on single ports sit in loops that
 * also pass on an empty list. The catalog tests add a named port through text, which gives them
 * one entry that is known to be there.
 */
#include "platform/udev/UdevPortSource.h"

#include "platform/errors/Win32Errors.h"
#include "platform/udev/ProgramPortCatalog.h"

#include <gtest/gtest.h>

#include <poll.h>

using namespace platform::udev;

namespace {

// This machine may have no USB serial port at all: what is listed must be whole.
TEST(UdevPortSourceTest, ListsThisMachinesUsbPortsWithTheirIds) {
    // Starts as a failure, so the check after the opening shows that success is really written to
    // it.
    DWORD error = platform::ERROR_GEN_FAILURE;
    const auto source = UdevPortSource::open(error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(error, platform::ERROR_SUCCESS);

    std::vector<PortInfo> ports;
    ASSERT_EQ(source->listPorts(ports), platform::ERROR_SUCCESS);
    for (const PortInfo& port : ports) {
        EXPECT_EQ(port.path.rfind("/dev/", 0), 0u) << port.path;
        EXPECT_EQ(port.vendorId.size(), 4u) << port.path;
        EXPECT_EQ(port.productId.size(), 4u) << port.path;
        EXPECT_FALSE(port.identity.empty()) << port.path;
    }

    std::vector<PresentDevice> devices;
    EXPECT_EQ(source->listDevices(devices), platform::ERROR_SUCCESS);
    for (const PresentDevice& device : devices) {
        EXPECT_FALSE(device.className.empty());
        // Only devices of the class "Ports" may come without a description.
        EXPECT_TRUE(device.className == "Ports" || !device.description.empty()) << device.className;
    }
}

TEST(UdevPortSourceTest, TakingChangesNeverBlocks) {
    DWORD error = 0;
    const auto source = UdevPortSource::open(error);
    ASSERT_TRUE(source);
    // The source can open although its change monitor could not be started. Listing is then still
    // possible, but there is no descriptor to poll and -1 is returned.
    if (source->monitorError() == platform::ERROR_SUCCESS) {
        ASSERT_GE(source->changeDescriptor(), 0);
        pollfd entry{source->changeDescriptor(), POLLIN, 0};
        // Any result from 0 up is fine: the call must work, but whether a change is waiting
        // depends on the machine.
        EXPECT_GE(poll(&entry, 1, 0), 0);
    } else {
        EXPECT_EQ(source->changeDescriptor(), -1);
    }
    // Only USB serial ports ever come out of it; on a quiet machine nothing does.
    for (const PortChange& change : source->takeChanges())
        EXPECT_FALSE(change.port.vendorId.empty());
}

TEST(UdevPortSourceTest, TheProgramsCatalogListsTheNamedPortsFirstAndReportsThemArrived) {
    // The second entry has no '=', so it is refused while the first is still used. Further
    // problems may follow it in the list, so only the first is compared.
    const ProgramPortCatalog opened = openProgramPortCatalog("/dev/pts/70=USB Serial Port;broken");
    ASSERT_TRUE(opened.catalog);
    ASSERT_FALSE(opened.problems.empty());
    EXPECT_EQ(opened.problems[0],
              "CORVANTIS_PORTS entry 2 \"broken\" refused: no '=' between device path and description");

    std::vector<PortInfo> ports;
    EXPECT_EQ(opened.catalog->listPorts(ports), platform::ERROR_SUCCESS);
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ(ports[0].path, "/dev/pts/70");
    // The named ports come before those of the system, so this one gets number 1 whatever is
    // plugged in.
    EXPECT_EQ(ports[0].number, 1u);

    pollfd entry{opened.catalog->changeDescriptor(), POLLIN, 0};
    // The arrival of the named port is waiting from the start, so a zero timeout is enough.
    EXPECT_EQ(poll(&entry, 1, 0), 1);
    const std::vector<PortChange> changes = opened.catalog->takeChanges();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0].event, DBT_DEVICEARRIVAL);
    EXPECT_EQ(changes[0].port.number, 1u);
}

TEST(UdevPortSourceTest, WithoutTheVariableOnlyTheSystemsPortsAreListed) {
    // Null stands for a variable that is not set; the catalog must still open and list without an
    // error.
    const ProgramPortCatalog opened = openProgramPortCatalog(nullptr);
    ASSERT_TRUE(opened.catalog);
    std::vector<PortInfo> ports;
    EXPECT_EQ(opened.catalog->listPorts(ports), platform::ERROR_SUCCESS);
    for (const PortInfo& port : ports)
        EXPECT_FALSE(port.vendorId.empty());
}

} // namespace
