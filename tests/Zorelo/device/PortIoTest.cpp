/*
 * Drives the serial port functions on a pseudo-terminal and checks the results against the
 * terminal itself, the last error and the program log. Ports are opened from a PortConfig, read
 * and written through their handle, and closed by a call that also resets the caller's handle.
 * Further tests cover flow control, failures to open, time-outs, the mix-up of port and socket
 * handles, and which transfers are traced at which level. The log is read piecewise, each takeLog
 * returning only what is new, so what a test takes or throws away decides what it checks next.
 */
#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/ScanParameters.h"
#include "Zorelo/device/SocketTransfer.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/UniqueFd.h"
#include "platform/serial/SerialPort.h"
#include "platform/text/StringFormat.h"
#include "tests/Zorelo/device/PortIoFixture.h"
#include "tests/support/PseudoTerminal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using testing::HasSubstr;
using testing::Not;
using namespace std::chrono_literals;

namespace {

// Asks the terminal driver through the descriptor, so the tests see what is really in force and
// not what the port object believes it has set.
termios portTermios(HANDLE port) {
    termios tio{};
    EXPECT_EQ(tcgetattr(ComPortFromHandle(port)->descriptor(), &tio), 0);
    return tio;
}

// Owns at most one open port at a time. The destructor closes whatever a test left open, while the
// terminal behind it still exists.
class ComPortTest : public device_testing::PortIoFixture {
protected:
    ~ComPortTest() override {
        if (port != INVALID_HANDLE_VALUE)
            (void)CloseComPort("test", port);
    }

    void open(const PortConfig& config) { port = OpenComPort("test", config); }
    void open() { open(DevicePortConfig(terminal.slavePath())); }

    // The pseudo-terminal hands bytes on asynchronously; wait until the port has them.
    void deviceSends(const std::string& bytes) {
        // FIONREAD tells how many bytes can be read now. The wait uses real time, as the test's
        // clock does not move the kernel: up to 2000 tries of a millisecond. If the bytes still do
        // not come, it returns quietly and the read that follows shows the shortage.
        terminal.send(bytes);
        int waiting = 0;
        for (int tries = 0; tries < 2000; ++tries) {
            if (ioctl(ComPortFromHandle(port)->descriptor(), FIONREAD, &waiting) == 0 &&
                waiting >= static_cast<int>(bytes.size()))
                return;
            std::this_thread::sleep_for(1ms);
        }
    }

    testing_support::PseudoTerminal terminal;
    HANDLE port = INVALID_HANDLE_VALUE;
};

TEST_F(ComPortTest, OpensTheScansSettingsAndLogsEachStep) {
    StoreTraceLevel(TRACE_DEBUG2);
    open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    const std::string log = takeLog();
    for (const char* line : {"test:OpenComPort\r\n", "OpenComPort : calling CreateFile...\r\n",
                             "OpenComPort : CreateFile returned\r\n", "OpenComPort : exiting"})
        EXPECT_THAT(log, HasSubstr(line));

    const termios tio = portTermios(port);
    // With only CS8 left under this mask, the port has 8 data bits, no parity, one stop bit and no
    // hardware flow control.
    EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t{CS8});
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(ComPortFromHandle(port)->timeouts().read, 1500ms);
    EXPECT_EQ(ComPortFromHandle(port)->timeouts().write, 1500ms);
    DWORD rate = 0;
    ASSERT_EQ(ComPortFromHandle(port)->baudRate(rate), platform::ERROR_SUCCESS);
    EXPECT_EQ(rate, 57600u);

    // Noted before the close, which overwrites the handle; the log line is then compared with the
    // value the port had.
    const unsigned shown = HandleLogValue(port);
    EXPECT_TRUE(CloseComPort("test", port));
    EXPECT_EQ(port, INVALID_HANDLE_VALUE);
    EXPECT_THAT(takeLog(), HasSubstr(platform::formatString("test: CloseHandle 0x%x OK", shown)));
}

// The two settings that go in, and the terminal flags that must come out.
struct FlowModeCase {
    DWORD flowMode;
    DWORD noHandshake;
    tcflag_t softwareFlow; // IXON | IXOFF
    tcflag_t hardwareFlow; // CRTSCTS
};

// noHandshake takes away hardware flow control only: in hardware mode 1 leaves CRTSCTS off, while
// in XON/XOFF mode the same 1 changes nothing.
TEST_F(ComPortTest, EachFlowModeSetsItsFlowControl) {
    const FlowModeCase cases[] = {
        {PORT_FLOW_XONXOFF, 1, IXON | IXOFF, 0},
        {PORT_FLOW_HARDWARE, 0, 0, CRTSCTS},
        {PORT_FLOW_HARDWARE, 1, 0, 0},
        {PORT_FLOW_NONE, 0, 0, 0},
    };
    for (const FlowModeCase& c : cases) {
        PortConfig config = DevicePortConfig(terminal.slavePath());
        config.flowMode = c.flowMode;
        config.noHandshake = c.noHandshake;
        open(config);
        ASSERT_NE(port, INVALID_HANDLE_VALUE) << c.flowMode;
        const termios tio = portTermios(port);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), c.softwareFlow) << c.flowMode << "/" << c.noHandshake;
        EXPECT_EQ(tio.c_cflag & CRTSCTS, c.hardwareFlow) << c.flowMode << "/" << c.noHandshake;
        // Each row opens the same terminal again, which would be denied while the previous port
        // was still open.
        ASSERT_TRUE(CloseComPort("test", port));
    }
}

// The terminal keeps its settings between the two opens because the test still holds its other
// end. The first open turns XON/XOFF on; the second, with a mode of 7, must leave it as found.
TEST_F(ComPortTest, AnUnknownFlowModeKeepsTheFlowControlThePortReports) {
    PortConfig config = DevicePortConfig(terminal.slavePath());
    config.flowMode = PORT_FLOW_XONXOFF;
    open(config);
    ASSERT_TRUE(CloseComPort("test", port));

    config.flowMode = 7;
    open(config);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    EXPECT_EQ(portTermios(port).c_iflag & (IXON | IXOFF), tcflag_t{IXON | IXOFF});
}

TEST_F(ComPortTest, APortThatWillNotOpenCostsASecondAndNamesTheCode) {
    StoreTraceLevel(TRACE_DEBUG1);
    const std::string missing = environment.root().file("ttyUSB9");
    std::vector<std::chrono::milliseconds> sleeps;
    // The pause runs on the test's clock and is recorded here, so the second costs no real time
    // and its number and length can be checked.
    clock.onSleep([&sleeps](std::chrono::milliseconds slept) { sleeps.push_back(slept); });

    open(DevicePortConfig(missing));
    EXPECT_EQ(port, INVALID_HANDLE_VALUE);
    // Read straight after the open, before another call can set a new error.
    EXPECT_EQ(platform::lastError(), platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(sleeps, std::vector<std::chrono::milliseconds>{1000ms});
    const std::string log = takeLog();
    EXPECT_THAT(log, HasSubstr("OpenComPort : Failed (code: 2 0x2) to open port " + missing +
                               " in registry.\r\n\r\nCheck device manager ports to see where device appears. "
                               "Sleeping 1000 msecs\r\n\r\nOpenComPort : code [2]"));
    EXPECT_THAT(log, Not(HasSubstr("OpenComPort : exiting")));
}

TEST_F(ComPortTest, APortInUseIsAccessDenied) {
    open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // The same path a second time while the first port is open; the program reports this as its
    // own error, distinct from a missing port.
    HANDLE second = OpenComPort("second", DevicePortConfig(terminal.slavePath()));
    EXPECT_EQ(second, INVALID_HANDLE_VALUE);
    EXPECT_EQ(platform::lastError(), platform::ERROR_ACCESS_DENIED);
}

// Here the port does open and the settings fail afterwards, so it has to be closed again on the
// way out. The one second pause belongs to a failed open only.
TEST_F(ComPortTest, SettingsThePortRefusesCloseItAgainWithoutAPause) {
    StoreTraceLevel(TRACE_DEBUG1);
    PortConfig config = DevicePortConfig(terminal.slavePath());
    config.dataBits = 9;
    open(config);
    EXPECT_EQ(port, INVALID_HANDLE_VALUE);
    EXPECT_EQ(platform::lastError(), platform::ERROR_INVALID_PARAMETER);
    // The clock still stands at its start, so nothing slept.
    EXPECT_EQ(clock.now(), kStart);
    const std::string log = takeLog();
    EXPECT_THAT(log, HasSubstr("OpenComPort : CloseHandle 0x"));
    EXPECT_THAT(log, HasSubstr(" OK"));

    // Opening the same terminal again succeeds only if the refused attempt really let go of it.
    open();
    EXPECT_NE(port, INVALID_HANDLE_VALUE);
}

// The handle is reset whatever the close returns, so a caller cannot use or close it a second time
// by mistake.
TEST_F(ComPortTest, ClosingLeavesNoHandleBehindEvenWhenTheCloseFails) {
    open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // Someone closed the descriptor under the port.
    ASSERT_EQ(::close(ComPortFromHandle(port)->descriptor()), 0);
    EXPECT_FALSE(CloseComPort("test", port));
    EXPECT_EQ(port, INVALID_HANDLE_VALUE);
    EXPECT_THAT(takeLog(), HasSubstr(" *** FAILED ***"));

    // Closing an already reset handle is a plain failure and leaves it reset.
    EXPECT_FALSE(CloseComPort("test", port));
    EXPECT_EQ(port, INVALID_HANDLE_VALUE);
}

// Each kind's operations refuse the other kind's handle instead of casting
// it, and leave the port behind it as it was.
TEST_F(ComPortTest, AHandleOfTheOtherKindIsRefused) {
    open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    // Both ends are owned here and closed when the test ends, since the handle made below only
    // stands for the descriptor.
    const platform::UniqueFd near(ends[0]);
    const platform::UniqueFd far(ends[1]);
    const HANDLE socket = SocketAsHandle(near.get());
    ASSERT_EQ(SocketFromHandle(socket), near.get());

    BYTE byte = 0x55;
    // Set to 1 beforehand, so that the 0 checked below must have been written by the refused call.
    DWORD moved = 1;
    EXPECT_EQ(ComPortFromHandle(socket), nullptr);
    EXPECT_FALSE(TorvaIIWriteFile("wr", socket, "P", &byte, 1, moved));
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(platform::lastError(), platform::ERROR_INVALID_HANDLE);
    // A copy, because the close resets the handle it is given even when it refuses it.
    HANDLE closing = socket;
    EXPECT_FALSE(CloseComPort("close", closing));
    EXPECT_EQ(closing, INVALID_HANDLE_VALUE);
    // Sending still works, so the refused close did not touch the descriptor behind the handle.
    EXPECT_EQ(::send(near.get(), &byte, 1, MSG_NOSIGNAL), 1) << "the socket stays open";
    EXPECT_THAT(takeLog(), HasSubstr("is not a serial port"));

    // Now the other way round: the socket functions get the serial port's handle and must turn it
    // down with the same error.
    EXPECT_EQ(SocketFromHandle(port), INVALID_SOCKET);
    moved = 1;
    EXPECT_FALSE(WritePortAsFile("wr", port, "peer", &byte, 1, moved));
    EXPECT_EQ(moved, 0u);
    EXPECT_FALSE(ReadPortAsFile("rd", port, "peer", &byte, 1, moved));
    EXPECT_EQ(platform::lastError(), platform::ERROR_INVALID_HANDLE);
    EXPECT_THAT(takeLog(), HasSubstr("is not a socket"));
    EXPECT_TRUE(SetComPortTimeouts("test", port, 1)) << "the serial port stays usable";
}

// The setter takes seconds and the port keeps milliseconds: 3 becomes 3000 for both reading and
// writing, in place of the 1500 set on opening.
TEST_F(ComPortTest, TheTimeOutSetterSetsBothTotals) {
    open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetComPortTimeouts("test", port, 3));
    EXPECT_EQ(ComPortFromHandle(port)->timeouts().read, 3000ms);
    EXPECT_EQ(ComPortFromHandle(port)->timeouts().write, 3000ms);
    EXPECT_FALSE(SetComPortTimeouts("test", INVALID_HANDLE_VALUE, 3));
}

// One transfer at one trace level, with the start of the text expected after the prefix.
struct TraceCase {
    int level;
    TransferDirection direction;
    std::string bytes;
    const char* traced; // what follows "(n-o):", or null for no line
};

// Takes the open port and its terminal from ComPortTest and adds only the table's row.
class TraceRuleTest : public ComPortTest, public testing::WithParamInterface<TraceCase> {};

TEST_P(TraceRuleTest, TransfersAreTracedByTheTraceLevel) {
    const TraceCase& c = GetParam();
    open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // Set after the open, and the log emptied, so that lines from opening the port cannot pass for
    // a traced transfer.
    StoreTraceLevel(c.level);
    (void)takeLog();

    const char* portName = "/dev/ttyUSB0";
    DWORD moved = 0;
    std::string prefix;
    if (c.direction == TransferDirection::receive) {
        // Waits until all the bytes are there, so a single read returns them together and is
        // traced as one transfer.
        deviceSends(c.bytes);
        BYTE buffer[16] = {};
        ASSERT_TRUE(TorvaIIReadFile("rd", port, portName, buffer, static_cast<DWORD>(c.bytes.size()), moved));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), moved), c.bytes);
        prefix = "rd:TorvaIIReadFile port: /dev/ttyUSB0 rx (n-o):";
    } else {
        const auto* bytes = reinterpret_cast<const BYTE*>(c.bytes.data());
        ASSERT_TRUE(TorvaIIWriteFile("wr", port, portName, bytes, static_cast<DWORD>(c.bytes.size()), moved));
        EXPECT_EQ(terminal.receive(c.bytes.size()), c.bytes);
        prefix = "wr:TorvaIIWriteFile port: /dev/ttyUSB0 tx (n-o):";
    }
    EXPECT_EQ(moved, c.bytes.size());
    const std::string log = takeLog();
    // With no text expected, even the prefix must be missing: the transfer leaves no line at all,
    // not just a shorter one.
    if (c.traced)
        EXPECT_THAT(log, HasSubstr(prefix + c.traced));
    else
        EXPECT_THAT(log, Not(HasSubstr(prefix)));
}

// In these rows several bytes show nothing at level 4, their count at level 5 and a hex dump from
// level 6. A single byte goes by its value: 0x02 is written out at level 5 already, while "A" is
// still left out there and appears at 7 with its character, and 0xAA sent at 6 leaves no line.
// Where both directions are tried with the same input, they agree.
INSTANTIATE_TEST_SUITE_P(Levels, TraceRuleTest,
                         testing::Values(TraceCase{5, TransferDirection::receive, "\x02", " 0x02     "},
                                         TraceCase{5, TransferDirection::receive, "A", nullptr},
                                         TraceCase{5, TransferDirection::receive, "ATV0", " 4 bytes"},
                                         TraceCase{4, TransferDirection::receive, "ATV0", nullptr},
                                         TraceCase{
                                             6, TransferDirection::receive, "ATV0",
                                             " HexDump: rd:TorvaIIReadFile port: /dev/ttyUSB0, 4 bytes at"},
                                         TraceCase{7, TransferDirection::receive, "A", " 0x41 (A) "},
                                         TraceCase{7, TransferDirection::receive, "ATV0", " HexDump: "},
                                         TraceCase{5, TransferDirection::send, "\x02", " 0x02     "},
                                         TraceCase{6, TransferDirection::send, "\xAA", nullptr},
                                         TraceCase{5, TransferDirection::send, "\x10\x10\x10", " 3 bytes"}));

// Silence is no error: the call returns true with 0 bytes, so a caller has to look at the count as
// well. The buffer keeps its 0xEE, and even at this trace level nothing is logged.
TEST_F(ComPortTest, AReadThatHearsNothingForItsTimeOutSucceedsEmptyAndUntraced) {
    open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    StoreTraceLevel(TRACE_DEBUG4);
    (void)takeLog();
    BYTE buffer[4] = {0xEE};
    DWORD moved = 99;
    EXPECT_TRUE(TorvaIIReadFile("rd", port, "P", buffer, sizeof buffer, moved));
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(buffer[0], 0xEE);
    EXPECT_THAT(takeLog(), Not(HasSubstr("TorvaIIReadFile")));
}

// Failures are logged at the error level, where successful transfers leave no trace.
TEST_F(ComPortTest, AFailedTransferLogsItsCodeAtLevelOne) {
    StoreTraceLevel(TRACE_ERROR);
    open();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // With the other end gone the read fails at once as a device no longer connected, code 1167,
    // instead of passing for a quiet line. The count is reset from 99 to 0.
    terminal.hangUp();
    BYTE buffer[4];
    DWORD moved = 99;
    EXPECT_FALSE(TorvaIIReadFile("rd", port, "P", buffer, sizeof buffer, moved));
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(platform::lastError(), platform::ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_THAT(takeLog(),
                HasSubstr("rd:TorvaIIReadFile port: P rx *** FAILED *** and zero bytes read/written; "
                          "code: 1167"));

    // An invalid handle is caught by the same path and logged in the same form, with code 6.
    EXPECT_FALSE(TorvaIIWriteFile("wr", INVALID_HANDLE_VALUE, "P", buffer, 1, moved));
    EXPECT_THAT(takeLog(),
                HasSubstr("wr:TorvaIIWriteFile port: P tx *** FAILED *** and zero bytes read/written; "
                          "code: 6"));
}

} // namespace
