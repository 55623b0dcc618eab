#pragma once
// A simulated device on its pseudo-terminal and a host holding the line.

#include "sim/device/PtyDevice.h"
#include "tests/sim/PtyClient.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>

namespace sim_tests {

// START COMMUNICATION with A = 2, B = 5.
inline const char* const kStartCommunication = "F1 F1 F1 00 02 FF FD 02 05 CE FF FF";
inline const char* const kKeepAlive = "10 10 10 00 00 FF FF";
inline const char* const kGetDetails = "01 01 01 00 00 FF FF";
inline const char* const kGetSettings = "04 04 04 00 00 FF FF";

class DeviceFixture : public ::testing::Test {
protected:
    DeviceFixture() {
        // Announcements off unless a test is about them, so answers come alone.
        options.announce = false;
        options.settingsFile = folder.file("settings.bin");
        options.frameLogFile = folder.file("frames.txt");
    }

    void startDevice() {
        std::string error;
        device = sim::PtyDevice::start(options, error);
        ASSERT_TRUE(device) << error;
        host = std::make_unique<PtyClient>(device->slavePath());
    }

    [[nodiscard]] sim::Bytes exchange(const sim::Bytes& frame, std::size_t answerSize) const {
        host->send(frame);
        return host->read(answerSize);
    }
    [[nodiscard]] sim::Bytes exchange(const std::string& frame, std::size_t answerSize) const {
        return exchange(hex(frame), answerSize);
    }

    // Wake byte and START COMMUNICATION; the answer names the device type.
    [[nodiscard]] sim::Bytes connect(const std::string& start = kStartCommunication) const {
        host->sendHex("AA");
        return exchange(start, 2);
    }

    testing_support::TempFolder folder;
    sim::DeviceOptions options;
    std::unique_ptr<sim::PtyDevice> device;
    std::unique_ptr<PtyClient> host;
};

// The checksum of a checked answer, read from its own bytes: the 16-bit value
// before the closing 0xFF against the count and sum of the body.
inline bool checkedAnswerHolds(const sim::Bytes& answer) {
    if (answer.size() < 4 || answer.back() != 0xFF)
        return false;
    const std::size_t bodySize = answer.size() - 4;
    unsigned sum = static_cast<unsigned>(bodySize);
    for (std::size_t i = 1; i <= bodySize; ++i)
        sum += answer[i];
    const unsigned sent = answer[bodySize + 1] | answer[bodySize + 2] << 8;
    return (sum & 0xFFFF) == sent;
}

} // namespace sim_tests
