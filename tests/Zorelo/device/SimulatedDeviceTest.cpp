// The device link over a real pseudo-terminal against the simulated device:
// the termios path, the wake byte, START COMMUNICATION for each device type,
// and checked answers read whole.

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/device/ScanParameters.h"
#include "Zorelo/frames/OlderDeviceFrames.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/RequestFrames.h"
#include "Zorelo/frames/StartCommunication.h"

#include "sim/device/PtyDevice.h"
#include "tests/Zorelo/device/PtyLink.h"
#include "tests/support/ProgramLogFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr BYTE kWakeByte = 0xAA;

// Each test runs once per device type in the value list at the end, with its own simulated device
// and open port. SetUp leaves the line open but silent; a test must call startCommunication before
// it sends any request.
class SimulatedDeviceTest : public device_testing::ProgramLogFixture,
                            public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        sim::DeviceOptions options;
        options.deviceType = GetParam();
        options.announceInterval = std::chrono::milliseconds(100);
        std::string error;
        device = sim::PtyDevice::start(options, error);
        ASSERT_TRUE(device) << error;

        port = OpenComPort("test", DevicePortConfig(device->slavePath()));
        ASSERT_NE(port, INVALID_HANDLE_VALUE);
        // The context is given the address of canRun, so the flag is a fixture member that lives
        // as long as the context does.
        context = SendContext{
            "test", {port, {TorvaIIReadFile, TorvaIIWriteFile}}, device->slavePath().c_str(), 2, &canRun, 2,
            6};
    }

    void TearDown() override {
        // TearDown also runs when an assertion in SetUp has failed, so the port may never have
        // been opened.
        if (port != INVALID_HANDLE_VALUE)
            CloseComPort("test", port);
    }

    // Wakes the device and sends START COMMUNICATION; the first answer byte.
    BYTE startCommunication() {
        // The order matters: the announcement shows that the device is listening, the wake byte
        // follows, and only then the START COMMUNICATION frame.
        EXPECT_TRUE(device_testing::awaitAnnouncement(port));
        EXPECT_TRUE(device_testing::writeWhole(port, std::span<const BYTE>(&kWakeByte, 1)));
        BYTE frame[12];
        DWORD length = sizeof frame;
        EXPECT_TRUE(CreateRequest(frame, length));
        // The two values sent in the frame are kept because the older device's read frame and the
        // check of its answer are computed from them.
        values = {frame[START_VALUE_A_OFFSET], frame[START_VALUE_B_OFFSET]};
        EXPECT_TRUE(device_testing::writeWhole(port, frame));
        BYTE answer[2] = {};
        DWORD bytesRead = 0;
        AnswerReadState state;
        EXPECT_EQ(ReadDataFromDev(device_testing::answerOnPty(port, canRun), state, answer, 1, bytesRead),
                  READ_OK);
        // One byte was asked for, yet the buffer has two: the read puts 0xFF just behind the data.
        // The buffer starts as zeros, so the 0xFF can only come from the read.
        EXPECT_EQ(answer[1], 0xFF);
        return answer[0];
    }

    std::vector<BYTE> header(BYTE code) {
        std::vector<BYTE> frame(7);
        DWORD length = 7;
        EXPECT_TRUE(CreateRequest(code, false, false, frame.data(), length, nullptr, 0));
        return frame;
    }

    std::unique_ptr<sim::PtyDevice> device;
    HANDLE port = INVALID_HANDLE_VALUE;
    RunFlag canRun{TRUE};
    SendContext context;
    ConnectionValues values;
};

TEST_P(SimulatedDeviceTest, StartCommunicationNamesTheDeviceType) {
    // Indexed by device type, so type 5 expects 0xAA. The zeros at 1 and 4 only fill the gaps, as
    // those types are not in the value list.
    const BYTE expected[] = {0xBB, 0, 0xDD, 0xBC, 0, 0xAA, 0xBE};
    EXPECT_EQ(startCommunication(), expected[GetParam()]);
}

TEST_P(SimulatedDeviceTest, DetailsSettingsAndKeepAliveAreReadWhole) {
    const int type = GetParam();
    // Runs before the skip, so the connection itself is still checked for types 2 and 5.
    startCommunication();
    if (type == 2 || type == 5)
        GTEST_SKIP() << "nothing is read from this device type";

    std::vector<BYTE> details(18);
    DWORD length = 18;
    ASSERT_TRUE(SendCommandAndRetrieveData(header(REQ_GET_DETAILS), context, details.data(), length, 0x01));
    // The length goes in as the buffer's size, 18, and comes back as the bytes of the answer, 17.
    EXPECT_EQ(length, 17u);

    std::vector<BYTE> settings(1028);
    length = 1028;
    ASSERT_TRUE(SendCommandAndRetrieveData(header(REQ_GET_SETTINGS), context, settings.data(), length, 0x03));
    EXPECT_EQ(length, 1027u);
    // Index 1027 is the first byte behind the 1027 that were read, and again holds the 0xFF mark.
    EXPECT_EQ(settings[1027], 0xFF);

    EXPECT_TRUE(scwa(static_cast<DWORD>(type), header(REQ_KEEP_ALIVE), context));
}

TEST_P(SimulatedDeviceTest, OlderDeviceBlocksCarryGoodCheckBytes) {
    if (GetParam() != 5)
        GTEST_SKIP() << "only the older device uses its own framing";
    // Must come first, as it also fills the values a and b used below.
    ASSERT_EQ(startCommunication(), 0xAA);
    BYTE frame[9];
    DWORD length = sizeof frame;
    ASSERT_TRUE(CreateReadFrame(0x7D, 0, 9, values.a, values.b, frame, length));
    ASSERT_TRUE(device_testing::writeWhole(port, frame));
    std::vector<BYTE> answer(12);
    DWORD bytesRead = 0;
    AnswerReadState state;
    ASSERT_EQ(
        ReadDataFromDev(device_testing::answerOnPty(port, canRun, 0xAA), state, answer.data(), 11, bytesRead),
        READ_OK);
    EXPECT_TRUE(IsAnswerCheckGood(answer, values.a, values.b));
    // Eleven bytes were asked for, at 0 to 10, so the twelfth byte of the buffer is there for the
    // mark.
    EXPECT_EQ(answer[11], 0xFF);
}

// A type added here also needs its first answer byte in the expected table above, which is indexed
// without a range check.
INSTANTIATE_TEST_SUITE_P(EveryDeviceType, SimulatedDeviceTest, testing::Values(0, 2, 3, 5, 6));

} // namespace
