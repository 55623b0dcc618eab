/*
 * Checks how applyLineSettings turns Windows serial codes into a termios structure, without
 * opening a device. Separate case tables cover the character format, the settings that must be
 * refused, and flow control. Each case fills its own termios, calls the function once and inspects
 * the flags, so no state passes between cases.
 */
#include "platform/serial/SerialLine.h"

#include "platform/errors/Win32Errors.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform::serial;

namespace {

// Comparing under the whole mask also catches a parity or stop bit that was set without being
// asked for.
constexpr tcflag_t kFormatBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;

struct FormatCase {
    BYTE dataBits;
    BYTE parity;
    BYTE stopBits;
    tcflag_t expected;
};

class LineFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(LineFormatTest, WindowsCodesBecomeTheCharacterFormat) {
    const FormatCase& c = GetParam();
    termios tio{};
    SerialSettings settings;
    settings.dataBits = c.dataBits;
    settings.parity = c.parity;
    settings.stopBits = c.stopBits;
    ASSERT_EQ(applyLineSettings(settings, tio), platform::ERROR_SUCCESS);
    EXPECT_EQ(tio.c_cflag & kFormatBits, c.expected);
    EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), tcflag_t{CLOCAL | CREAD});
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);
    // With VMIN and VTIME both zero a raw read returns at once, even with nothing there, so any
    // waiting has to happen outside the terminal driver.
    EXPECT_EQ(tio.c_cc[VMIN], 0);
    EXPECT_EQ(tio.c_cc[VTIME], 0);
}

// CMSPAR makes the parity bit fixed: mark with PARODD, space without it. Termios has no flag for
// 1.5 stop bits, so that code maps to CSTOPB, as two stop bits do.
INSTANTIATE_TEST_SUITE_P(
    Codes, LineFormatTest,
    testing::Values(FormatCase{8, NOPARITY, ONESTOPBIT, CS8},
                    FormatCase{7, EVENPARITY, ONESTOPBIT, CS7 | PARENB},
                    FormatCase{7, ODDPARITY, TWOSTOPBITS, CS7 | PARENB | PARODD | CSTOPB},
                    FormatCase{8, MARKPARITY, ONESTOPBIT, CS8 | PARENB | CMSPAR | PARODD},
                    FormatCase{8, SPACEPARITY, ONESTOPBIT, CS8 | PARENB | CMSPAR},
                    FormatCase{6, NOPARITY, ONESTOPBIT, CS6},
                    FormatCase{5, NOPARITY, ONE5STOPBITS, CS5 | CSTOPB}));

struct RefusedCase {
    const char* why;
    SerialSettings settings;
};

TEST(LineSettingsTest, CodesTheLineCannotTakeAreRefusedAndChangeNothing) {
    const RefusedCase cases[] = {
        {"9 data bits", {57600, 9, NOPARITY, ONESTOPBIT}},
        {"4 data bits", {57600, 4, NOPARITY, ONESTOPBIT}},
        {"parity 5", {57600, 8, 5, ONESTOPBIT}},
        {"stop bits 3", {57600, 8, NOPARITY, 3}},
        {"1.5 stop bits without 5 data bits", {57600, 8, NOPARITY, ONE5STOPBITS}},
    };
    for (const RefusedCase& c : cases) {
        termios tio{};
        // Non-zero starting flags make a refusal that had already altered part of the structure
        // show up in the comparison below.
        tio.c_cflag = CS7 | PARENB;
        tio.c_lflag = ICANON;
        const termios before = tio;
        EXPECT_EQ(applyLineSettings(c.settings, tio), platform::ERROR_INVALID_PARAMETER) << c.why;
        EXPECT_EQ(std::memcmp(&tio, &before, sizeof tio), 0) << c.why;
    }
}

struct FlowCase {
    FlowControl flow;
    tcflag_t reportedInput;
    tcflag_t reportedControl;
    tcflag_t expectedInput;   // of IXON | IXOFF | IXANY
    tcflag_t expectedControl; // of CRTSCTS
};

// The starting flags matter as much as the setting: hardware turns IXON | IXANY into CRTSCTS
// alone, while asReported keeps what it finds, both kinds or none.
TEST(LineSettingsTest, FlowControlSetsOneKindAndClearsTheOthers) {
    const FlowCase cases[] = {
        {FlowControl::none, IXON | IXOFF, CRTSCTS, 0, 0},
        {FlowControl::hardware, IXON | IXANY, 0, 0, CRTSCTS},
        {FlowControl::software, 0, CRTSCTS, IXON | IXOFF, 0},
        {FlowControl::asReported, IXON | IXOFF, CRTSCTS, IXON | IXOFF, CRTSCTS},
        {FlowControl::asReported, 0, 0, 0, 0},
    };
    for (const FlowCase& c : cases) {
        termios tio{};
        tio.c_iflag = c.reportedInput;
        tio.c_cflag = c.reportedControl;
        SerialSettings settings;
        settings.flow = c.flow;
        ASSERT_EQ(applyLineSettings(settings, tio), platform::ERROR_SUCCESS);
        EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | IXANY), c.expectedInput) << static_cast<int>(c.flow);
        EXPECT_EQ(tio.c_cflag & CRTSCTS, c.expectedControl) << static_cast<int>(c.flow);
    }
}

} // namespace
