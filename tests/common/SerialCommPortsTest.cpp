// The ports the system lists under HARDWARE\DEVICEMAP\SERIALCOMM, read from
// a registry of the test's own.

#include "common/SerialCommPorts.h"

#include "platform/errors/Win32Errors.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>

namespace {

namespace registry = platform::registry;
using testing::ElementsAre;

class SerialCommPortsTest : public testing::Test {
protected:
    SerialCommPortsTest() {
        // The registry finds its files through this variable. Connections are closed after it is
        // set, so the next access opens the test's folder and does not reuse an earlier
        // connection.
        setenv("XDG_CONFIG_HOME", configuration.path().c_str(), 1);
        registry::closeAllConnections();
    }
    ~SerialCommPortsTest() override {
        // Closed while the folder still exists: members are destroyed only after this body.
        registry::closeAllConnections();
        unsetenv("XDG_CONFIG_HOME");
    }

    void listPort(const char* valueName, const std::string& port) {
        registry::HKEY key = nullptr;
        // Creating a key that exists opens it, so a test can call this once for each port.
        ASSERT_EQ(registry::createKey(registry::HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM",
                                      registry::KEY_ALL_ACCESS, &key, nullptr),
                  platform::ERROR_SUCCESS);
        ASSERT_EQ(registry::setValue(key, valueName, registry::REG_SZ,
                                     reinterpret_cast<const BYTE*>(port.c_str()),
                                     static_cast<DWORD>(port.size() + 1)),
                  platform::ERROR_SUCCESS);
        (void)registry::closeKey(key);
    }

    testing_support::TempFolder configuration;
};

TEST_F(SerialCommPortsTest, AMissingKeyGivesNoPorts) {
    // Both outputs start with leftovers, so the test shows that a failure clears the list and
    // turns 7 into -1.
    std::vector<std::string> names{"stale"};
    int index = 7;
    EXPECT_NE(GetSerialCommPorts(names, index), platform::ERROR_SUCCESS);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(index, -1);
}

TEST_F(SerialCommPortsTest, PortsComeInOrderAndAnEntryThatDoesNotFitIsSkipped) {
    listPort("\\Device\\Serial0", "COM1");
    listPort("\\Device\\VCP0", std::string(40, 'X')); // longer than an entry's 32 bytes
    listPort("\\device\\vcpo", "COM7");
    listPort("\\Device\\Serial1", "COM2");
    std::vector<std::string> names;
    int index = -1;
    EXPECT_EQ(GetSerialCommPorts(names, index), platform::ERROR_SUCCESS);
    // The ports keep the order in which they were listed and are not sorted. The port of 40
    // characters is left out without failing the call.
    EXPECT_THAT(names, ElementsAre("COM1", "COM7", "COM2"));
    // The index counts places in the returned list, not registry values: the skipped entry takes
    // no place, so COM7 is at 1.
    EXPECT_EQ(index, 1) << "the vendor's virtual port, in any case";

    std::vector<std::string> again;
    EXPECT_EQ(GetSerialCommPorts(again), platform::ERROR_SUCCESS);
    EXPECT_EQ(again, names);
}

} // namespace
