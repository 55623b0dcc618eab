/*
 * Checks the text file that a port catalog is dumped into: its lines, its permissions, its
 * replacement and what happens while another holder has it locked. Each test points the data
 * folder at a temporary one, dumps the fake ports and reads the file back.
 */
#include "Zorelo/device/DeviceListFile.h"

#include "platform/fs/UniqueFd.h"
#include "tests/Zorelo/device/PortCatalogFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

using device_testing::describedPort;

namespace {

class DeviceListFileTest : public testing::Test {
protected:
    // The folder member exists before this body runs and is removed after the destructor's body,
    // so the variable does not outlive the folder it names.
    DeviceListFileTest() { setenv("XDG_DATA_HOME", data.path().c_str(), 1); }
    ~DeviceListFileTest() override { unsetenv("XDG_DATA_HOME"); }

    [[nodiscard]] std::string listPath() const { return data.path() + "/Corvantis/KtDevLog.txt"; }

    testing_support::TempFolder data;
    device_testing::FakePorts ports;
};

TEST_F(DeviceListFileTest, OneLinePerDeviceInAPrivateFileThatReplacesThePreviousOne) {
    ports.source().setPorts(
        {describedPort("/dev/pts/4", "USB Serial Port"), describedPort("/dev/pts/5", "")});
    DumpDeviceList(ports.catalog());
    EXPECT_EQ(testing_support::readFile(listPath()), "[Ports] USB Serial Port\r\n[Ports] \r\n");
    struct stat info {};
    ASSERT_EQ(stat(listPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ports.source().setPorts({});
    DumpDeviceList(ports.catalog());
    EXPECT_EQ(testing_support::readFile(listPath()), "");
}

TEST_F(DeviceListFileTest, AFileAnotherWriterHoldsIsLeftAsItIs) {
    DumpDeviceList(ports.catalog());
    testing_support::writeFile(listPath(), "kept");
    // A flock lock belongs to the open file description, so it shuts out a second open even within
    // the same process. It is held until this descriptor closes at the end of the test.
    const platform::UniqueFd other(open(listPath().c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(flock(other.get(), LOCK_EX), 0);

    ports.source().setPorts({describedPort("/dev/pts/4", "USB Serial Port")});
    DumpDeviceList(ports.catalog());
    EXPECT_EQ(testing_support::readFile(listPath()), "kept");
}

} // namespace
