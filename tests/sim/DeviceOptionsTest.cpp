/*
 * Command-line words are turned into device options, and a stored settings file is checked and
 * adjusted while the device core is built, all without a running device or a line. Parsing gives
 * either the finished options or an error text, and building gives either a core or an error text.
 * The file tests also read the settings file afterwards, since a refusal must leave it alone and a
 * success must bring its serial number up to date.
 */
#include "sim/device/DeviceOptions.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace sim_tests {
namespace {

// The arguments are views, not copies, so the text behind them has to outlive the call; the string
// literals used here do.
std::variant<sim::TorvaSimCommandLine, std::string> parse(std::vector<std::string_view> args) {
    return sim::parseTorvaSimCommandLine(args);
}

TEST(TorvaSimCommandLine, SetsTheDeviceAndItsFaults) {
    auto parsed = parse({"--type", "5", "--serial", "0x123456", "--firmware", "2.7", "--silence", "all",
                         "--refuse-fd", "2", "--garbage-bytes", "4154", "--byte-delay", "3", "--pace",
                         "--line-rate", "115200", "--boot-loader", "--exit-on-stdin-eof"});
    // The error text is fetched only when the check fails, because the macro evaluates the
    // streamed part on failure alone. On success the variant holds no string and std::get would
    // throw.
    ASSERT_TRUE(std::holds_alternative<sim::TorvaSimCommandLine>(parsed)) << std::get<std::string>(parsed);
    const auto& line = std::get<sim::TorvaSimCommandLine>(parsed);
    const auto& d = line.device;
    EXPECT_EQ(d.deviceType, 5);
    EXPECT_EQ(d.details.serialNumber, 0x123456u);
    EXPECT_EQ(d.details.firmwareMajor, 2);
    EXPECT_EQ(d.details.firmwareMinor, 7);
    EXPECT_EQ(d.faults.silence.remaining(), sim::Countdown::kAlways);
    EXPECT_EQ(d.faults.refuseResend.remaining(), 2);
    EXPECT_EQ(d.faults.garbageBytes, (sim::Bytes{0x41, 0x54}));
    EXPECT_EQ(d.faults.byteDelay.count(), 3);
    EXPECT_TRUE(d.paceOutput);
    EXPECT_EQ(d.lineRate, 115200u);
    EXPECT_EQ(d.mode, sim::DeviceMode::BootLoader);
    EXPECT_TRUE(line.exitOnStdinEof);
}

TEST(TorvaSimCommandLine, NamesWhatIsWrong) {
    // Each expected text is a fragment that must occur somewhere in the error. The numeric rows
    // sit just past a limit: 0x1000000 is the first value that needs 25 bits.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases{
        {{"--type", "4"}, "device type 4"},        {{"--type"}, "needs a value"},
        {{"--firmware", "16.0"}, "--firmware"},    {{"--type", "5", "--serial", "0x1000000"}, "24 bits"},
        {{"--silence", "some"}, "--silence"},      {{"--garbage-bytes", "4G"}, "--garbage-bytes"},
        {{"--colour"}, "unknown option --colour"},
    };
    for (const auto& [args, expected] : cases) {
        auto parsed = parse(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << expected;
        EXPECT_NE(std::get<std::string>(parsed).find(expected), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

TEST(DeviceSettingsFile, AFileOfAnotherSizeIsRefusedAndKept) {
    testing_support::TempFolder folder;
    sim::DeviceOptions options;
    options.settingsFile = folder.file("settings.bin");
    // A settings block has 1024 bytes. The error must name the size that was found, and the file
    // must not be cut, filled up or replaced.
    testing_support::writeFile(options.settingsFile, std::string(1000, 'x'));
    std::string error;
    EXPECT_FALSE(sim::buildDeviceCore(options, error));
    EXPECT_NE(error.find("1000 bytes"), std::string::npos) << error;
    EXPECT_EQ(testing_support::readFile(options.settingsFile), std::string(1000, 'x'));
}

TEST(DeviceSettingsFile, AStoredBlockTakesTheUnitsSerialNumber) {
    testing_support::TempFolder folder;
    sim::DeviceOptions options;
    options.settingsFile = folder.file("settings.bin");
    testing_support::writeFile(options.settingsFile, std::string(1024, '\x05'));
    std::string error;
    auto core = sim::buildDeviceCore(options, error);
    ASSERT_TRUE(core) << error;
    std::string expected(1024, '\x05');
    // The explicit count of 4 is needed because the serial number 1234567 ends in a zero byte.
    // Without it the literal would end after three bytes and the expected block would shrink to
    // 1023.
    expected.replace(0, 4, "\x87\xD6\x12\x00", 4);
    EXPECT_EQ(testing_support::readFile(options.settingsFile), expected);
}

} // namespace
} // namespace sim_tests
