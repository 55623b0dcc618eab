/*
 * Runs SerialPort against a pseudo-terminal, with the test playing the device at the other end.
 * The fixture opens the slave path and applies default settings; the tests then send, receive or
 * hang up through the terminal and watch what the port reports. Input arrives asynchronously, so
 * tests that depend on a given number of waiting bytes first poll for them. A time-out counts as
 * success with fewer bytes than asked for, while a hang-up or a closed port is an error.
 */
#include "platform/serial/SerialPort.h"

#include "platform/errors/Win32Errors.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>

using namespace platform::serial;
using namespace std::chrono_literals;

namespace {

// Takes the length from count, so zero bytes inside a frame survive the conversion.
std::string asText(const BYTE* bytes, DWORD count) {
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

// The pseudo-terminal hands bytes on asynchronously; wait until the port has them.
void awaitWaitingBytes(int fd, int count) {
    int waiting = 0;
    // Gives up after 2000 tries of about 1 ms each without reporting it; the caller's own checks
    // then fail. A failed ioctl counts as a try.
    for (int tries = 0; tries < 2000 && (ioctl(fd, FIONREAD, &waiting) != 0 || waiting < count); ++tries)
        std::this_thread::sleep_for(1ms);
}

class SerialPortTest : public testing::Test {
protected:
    SerialPortTest() {
        DWORD error = 0;
        port = SerialPort::open(terminal.slavePath(), error);
        EXPECT_EQ(error, platform::ERROR_SUCCESS);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // open leaves port null and each fixture test asserts it first.
        if (port) {
            EXPECT_EQ(port->configure(SerialSettings{}), platform::ERROR_SUCCESS);
        }
    }

    // Declared before port, so it is destroyed after it and the terminal outlives the port that
    // uses it.
    testing_support::PseudoTerminal terminal;
    std::unique_ptr<SerialPort> port;
};

TEST_F(SerialPortTest, OpensRawBlockingAndCloseOnExec) {
    ASSERT_TRUE(port);
    termios tio{};
    ASSERT_EQ(tcgetattr(port->descriptor(), &tio), 0);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t{CS8});
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(fcntl(port->descriptor(), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(port->descriptor(), F_GETFD) & FD_CLOEXEC, 0);
    DWORD rate = 0;
    ASSERT_EQ(port->baudRate(rate), platform::ERROR_SUCCESS);
    EXPECT_EQ(rate, 57600u);
}

TEST_F(SerialPortTest, RatesWithoutAConstantAndChangesOnTheOpenPort) {
    ASSERT_TRUE(port);
    // 250000 has no termios speed constant, while 115200 and 1200 do; all three must read back
    // exactly.
    for (DWORD wanted : {250000u, 115200u, 1200u}) {
        ASSERT_EQ(port->setBaudRate(wanted), platform::ERROR_SUCCESS);
        DWORD rate = 0;
        ASSERT_EQ(port->baudRate(rate), platform::ERROR_SUCCESS);
        EXPECT_EQ(rate, wanted);
    }
    // In termios a speed of zero means hang up, so it is refused as a rate.
    EXPECT_EQ(port->setBaudRate(0), platform::ERROR_INVALID_PARAMETER);
}

TEST_F(SerialPortTest, ASecondHolderIsRefusedUntilTheFirstCloses) {
    ASSERT_TRUE(port);
    DWORD error = 0;
    EXPECT_FALSE(SerialPort::open(terminal.slavePath(), error));
    EXPECT_EQ(error, platform::ERROR_ACCESS_DENIED);

    ASSERT_EQ(port->close(), platform::ERROR_SUCCESS);
    // error still holds ERROR_ACCESS_DENIED here, so the next check also shows that a successful
    // open overwrites it.
    EXPECT_TRUE(SerialPort::open(terminal.slavePath(), error));
    EXPECT_EQ(error, platform::ERROR_SUCCESS);
}

TEST(SerialPortOpenTest, PathsThatAreNoPortAreRefused) {
    testing_support::TempFolder folder;
    testing_support::writeFile(folder.file("plain"), "x");
    DWORD error = 0;
    EXPECT_FALSE(SerialPort::open(folder.file("missing"), error));
    EXPECT_EQ(error, platform::ERROR_FILE_NOT_FOUND);
    // This path exists but is a regular file, not a terminal, hence a different error from the
    // missing one.
    EXPECT_FALSE(SerialPort::open(folder.file("plain"), error));
    EXPECT_EQ(error, platform::ERROR_NOT_SUPPORTED);
}

TEST_F(SerialPortTest, AReadReturnsWhatIsWaitingAtOnce) {
    ASSERT_TRUE(port);
    terminal.send("ATV0");
    BYTE buffer[16] = {};
    // Without this wait the first read could find fewer than the two bytes it is expected to
    // return.
    awaitWaitingBytes(port->descriptor(), 4);
    IoResult result = port->read(buffer, 2);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(asText(buffer, result.bytes), "AT");
    // Asks for 16 bytes and gets the remaining two: a read does not wait for its buffer to fill.
    result = port->read(buffer, sizeof buffer);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(asText(buffer, result.bytes), "V0");
}

TEST_F(SerialPortTest, AReadWaitsForTheFirstByteAndGivesUpWithNoneAfterItsTimeOut) {
    ASSERT_TRUE(port);
    BYTE buffer[4] = {};
    port->setTimeouts({100ms, 100ms});
    IoResult result = port->read(buffer, sizeof buffer);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.bytes, 0u);

    port->setTimeouts({5000ms, 100ms});
    // The byte comes about 50 ms into the wait, so the read must wake for it and return one byte
    // although four were asked for.
    std::thread device([this] {
        std::this_thread::sleep_for(50ms);
        terminal.send("A");
    });
    result = port->read(buffer, sizeof buffer);
    device.join();
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(asText(buffer, result.bytes), "A");
}

TEST_F(SerialPortTest, WritesReachTheDeviceAndDrain) {
    ASSERT_TRUE(port);
    const BYTE frame[] = {0x10, 0x10, 0x10, 0x00, 0x00, 0x03};
    const IoResult result = port->write(frame, sizeof frame);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.bytes, sizeof frame);
    // Nobody has read the other end yet, so drain must finish before receive takes the bytes.
    EXPECT_EQ(port->drain(), platform::ERROR_SUCCESS);
    EXPECT_EQ(terminal.receive(sizeof frame), asText(frame, sizeof frame));
}

TEST_F(SerialPortTest, AWriteToADeviceThatStopsReadingEndsAtItsTimeOut) {
    ASSERT_TRUE(port);
    port->setTimeouts({100ms, 100ms});
    // One MiB, 1048576 bytes, is more than the terminal buffers while nobody reads, so the write
    // can only finish in part.
    const std::vector<BYTE> flood(1 << 20, 0x55);
    const IoResult result = port->write(flood.data(), static_cast<DWORD>(flood.size()));
    EXPECT_TRUE(result.ok());
    EXPECT_GT(result.bytes, 0u);
    EXPECT_LT(result.bytes, flood.size());
    // The descriptor must be in blocking mode after a timed-out write too.
    EXPECT_EQ(fcntl(port->descriptor(), F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(SerialPortTest, PurgeDropsWhatWaitsToBeRead) {
    ASSERT_TRUE(port);
    terminal.send("stale");
    // Bytes still on their way would arrive after the purge and be read as if it had failed.
    awaitWaitingBytes(port->descriptor(), 5);
    ASSERT_EQ(port->purge(PurgeQueue::input), platform::ERROR_SUCCESS);
    // With zero time-outs the read of an empty queue returns without waiting.
    port->setTimeouts({0ms, 0ms});
    BYTE buffer[8];
    const IoResult result = port->read(buffer, sizeof buffer);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.bytes, 0u);
}

TEST_F(SerialPortTest, AHungUpLineFailsTheRead) {
    ASSERT_TRUE(port);
    terminal.hangUp();
    BYTE buffer[4];
    const IoResult result = port->read(buffer, sizeof buffer);
    // Zero bytes alone would look like a time-out; only the error tells the caller that the line
    // is gone.
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.bytes, 0u);
}

TEST_F(SerialPortTest, AClosedPortRefusesEverything) {
    ASSERT_TRUE(port);
    ASSERT_EQ(port->close(), platform::ERROR_SUCCESS);
    BYTE buffer[1] = {0};
    EXPECT_EQ(port->read(buffer, 1).error, platform::ERROR_INVALID_HANDLE);
    EXPECT_EQ(port->write(buffer, 1).error, platform::ERROR_INVALID_HANDLE);
    EXPECT_EQ(port->configure(SerialSettings{}), platform::ERROR_INVALID_HANDLE);
    EXPECT_EQ(port->close(), platform::ERROR_INVALID_HANDLE);
}

} // namespace
