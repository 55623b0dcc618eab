#include "platform/serial/SerialLine.h"

#include "platform/errors/Win32Errors.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace platform::serial {
namespace {

// A Windows code and the termios flags that give it.
struct CodeFlags {
    BYTE code;
    tcflag_t flags;
};

constexpr CodeFlags kDataBits[] = {{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}};

constexpr CodeFlags kParities[] = {
    {NOPARITY, 0},
    {ODDPARITY, PARENB | PARODD},
    {EVENPARITY, PARENB},
    {MARKPARITY, PARENB | CMSPAR | PARODD},
    {SPACEPARITY, PARENB | CMSPAR},
};

template <size_t N> std::optional<tcflag_t> flagsOf(const CodeFlags (&table)[N], BYTE code) {
    const auto* found = std::find_if(std::begin(table), std::end(table),
                                     [code](const CodeFlags& entry) { return entry.code == code; });
    return found == std::end(table) ? std::nullopt : std::optional(found->flags);
}

// One and a half stop bits exist only with five data bits, where CSTOPB gives them.
std::optional<tcflag_t> stopBitsFlags(BYTE stopBits, BYTE dataBits) {
    switch (stopBits) {
    case ONESTOPBIT:
        return tcflag_t{0};
    case TWOSTOPBITS:
        return tcflag_t{CSTOPB};
    case ONE5STOPBITS:
        return dataBits == 5 ? std::optional(tcflag_t{CSTOPB}) : std::nullopt;
    default:
        return std::nullopt;
    }
}

void applyFlowControl(FlowControl flow, termios& tio) {
    if (flow == FlowControl::asReported)
        return;
    tio.c_cflag &= ~CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (flow == FlowControl::hardware)
        tio.c_cflag |= CRTSCTS;
    else if (flow == FlowControl::software)
        tio.c_iflag |= IXON | IXOFF;
}

} // namespace

DWORD applyLineSettings(const SerialSettings& settings, termios& tio) {
    const auto dataBits = flagsOf(kDataBits, settings.dataBits);
    const auto parity = flagsOf(kParities, settings.parity);
    const auto stopBits = stopBitsFlags(settings.stopBits, settings.dataBits);
    if (!dataBits || !parity || !stopBits)
        return ERROR_INVALID_PARAMETER;

    // Software flow control as the port had it survives raw mode only if kept aside.
    const tcflag_t reportedSoftwareFlow = tio.c_iflag & (IXON | IXOFF | IXANY);
    cfmakeraw(&tio);
    tio.c_iflag |= reportedSoftwareFlow;
    // Enable the receiver (CREAD) and ignore modem control lines (CLOCAL).
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    tio.c_cflag |= *dataBits | *parity | *stopBits;
    applyFlowControl(settings.flow, tio);
    // The driver never waits: poll does all waiting, with the port's time-outs.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return ERROR_SUCCESS;
}

} // namespace platform::serial
