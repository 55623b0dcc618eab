// Opening, configuring and closing the serial port.

#include "Zorelo/device/ComPort.h"

#include "Varlok/CUtilities.h"
#include "Zorelo/device/PortHandleKind.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"
#include "platform/serial/SerialPort.h"

#include <algorithm>
#include <iterator>
#include <memory>

using platform::serial::FlowControl;
using platform::serial::ModemLine;
using platform::serial::SerialPort;

namespace {

constexpr const char* kOpenText = "OpenComPort ";
// Slept on the calling thread before OpenComPort returns its failure, so a caller that retries at
// once is slowed down by it.
constexpr DWORD kOpenFailurePauseMs = 1000;

enum class Handshake { any, off, on };

// Flow control and modem lines of each flow mode. Linux has neither DSR flow
// control nor a DTR handshake: a raised DTR is what a ready receiver shows.
struct FlowModeLines {
    DWORD flowMode;
    Handshake handshake;
    FlowControl flow;
    ModemLine dtr;
    ModemLine rts;
};

// Searched from the top, first match wins. PORT_FLOW_HARDWARE has one row for each handshake
// state, the other modes a single row that takes either.
constexpr FlowModeLines kFlowModes[] = {
    {PORT_FLOW_XONXOFF, Handshake::any, FlowControl::software, ModemLine::lowered, ModemLine::lowered},
    {PORT_FLOW_HARDWARE, Handshake::off, FlowControl::none, ModemLine::raised, ModemLine::asReported},
    {PORT_FLOW_HARDWARE, Handshake::on, FlowControl::hardware, ModemLine::raised, ModemLine::asReported},
    {PORT_FLOW_NONE, Handshake::any, FlowControl::none, ModemLine::lowered, ModemLine::lowered},
};
// Handed out for a mode without a row. It stands outside the table, so its flowMode of 0 is never
// compared.
constexpr FlowModeLines kOtherFlowMode = {0, Handshake::any, FlowControl::asReported, ModemLine::asReported,
                                          ModemLine::asReported};

// The reference stays valid after the return, because both the table and the fallback live as long
// as the program.
const FlowModeLines& flowModeLines(const PortConfig& config) {
    // The setting is a negative: PORT_FLOW_HARDWARE with noHandshake 1 finds the row without flow
    // control, with 0 the row with hardware flow control. DTR is raised in both.
    const Handshake handshake = config.noHandshake != 0 ? Handshake::off : Handshake::on;
    const auto* found =
        std::find_if(std::begin(kFlowModes), std::end(kFlowModes), [&](const FlowModeLines& entry) {
            return entry.flowMode == config.flowMode &&
                   (entry.handshake == Handshake::any || entry.handshake == handshake);
        });
    return found == std::end(kFlowModes) ? kOtherFlowMode : *found;
}

platform::serial::SerialSettings settingsOf(const PortConfig& config) {
    const FlowModeLines& lines = flowModeLines(config);
    return {config.baudRate,
            static_cast<BYTE>(config.dataBits),
            static_cast<BYTE>(config.parity),
            static_cast<BYTE>(config.stopBits),
            lines.flow,
            lines.dtr,
            lines.rts};
}

void logOpenFailure(const std::string& path, DWORD error) {
    std::string description;
    CUtilities::GetSystemErrorDescription(kOpenText, error, description);
    LogFormat(TRACE_DEBUG1,
              "%s: Failed (code: %u 0x%x) to open port %s in registry.\n\nCheck device "
              "manager ports to see where device appears. Sleeping %u msecs\n\n%s",
              kOpenText, error, error, path.c_str(), kOpenFailurePauseMs, description.c_str());
}

} // namespace

// A serial handle's low bit stays clear for the socket tag.
static_assert(alignof(SerialPort) > kSocketHandleTag);

// The kind is checked before the cast, because a socket handle does not point to a SerialPort. No
// handle gives null without a log line or a new last error, which lets CloseComPort be called on
// it.
SerialPort* ComPortFromHandle(HANDLE port) {
    switch (PortKindOf(port)) {
    case PortKind::serial:
        return static_cast<SerialPort*>(port);
    case PortKind::socket:
        LogFormat(TRACE_ERROR, "ComPortFromHandle: handle 0x%x is not a serial port", HandleLogValue(port));
        platform::setLastError(platform::ERROR_INVALID_HANDLE);
        return nullptr;
    case PortKind::none:
        break;
    }
    return nullptr;
}

HANDLE OpenComPort(const char* logText, const PortConfig& config) {
    LogFormat(TRACE_DEBUG1, "%s:OpenComPort", logText);
    LogFormat(TRACE_DEBUG2, "%s: calling CreateFile...", kOpenText);
    DWORD error = platform::ERROR_SUCCESS;
    std::unique_ptr<SerialPort> port = SerialPort::open(config.portName, error);
    LogFormat(TRACE_DEBUG2, "%s: CreateFile returned", kOpenText);
    if (!port) {
        logOpenFailure(config.portName, error);
        // Set after the logging, so that whatever the logging calls leave in the last error is
        // replaced by the cause of the failed open.
        platform::setLastError(error);
        platform::clock().sleepFor(std::chrono::milliseconds(kOpenFailurePauseMs));
        return INVALID_HANDLE_VALUE;
    }
    error = port->configure(settingsOf(config));
    // Ownership passes to the raw handle here. When configuring failed, CloseComPort below frees
    // the port and turns the handle into INVALID_HANDLE_VALUE, so the single return at the end
    // serves both outcomes.
    HANDLE handle = port.release();
    if (error != platform::ERROR_SUCCESS) {
        (void)CloseComPort(kOpenText, handle);
        // Closing goes through other calls that may change the last error, so the configuring
        // error is put back after it.
        platform::setLastError(error);
    }
    LogFormat(TRACE_DEBUG1, "%s: exiting", kOpenText);
    return handle;
}

bool CloseComPort(const char* logText, HANDLE& port) {
    // Takes the port back from the handle, so it is freed on return even when close() reports an
    // error. A socket handle or none gives null, which counts as a failed close.
    const std::unique_ptr<SerialPort> owned(ComPortFromHandle(port));
    const bool closed = owned && owned->close() == platform::ERROR_SUCCESS;
    LogFormat(closed ? TRACE_DEBUG1 : TRACE_WARNING, "%s: CloseHandle 0x%x %s", logText, HandleLogValue(port),
              closed ? "OK" : "*** FAILED ***");
    // Cleared whatever the outcome, since the port is gone by then and a second close must not
    // reach it. The log line above needs the old value and so comes first.
    port = INVALID_HANDLE_VALUE;
    return closed;
}

// The entries are matched by position, so their order must follow the fields of PortFunctions.
PortFunctions SerialPortFunctions() {
    return {TorvaIIReadFile, TorvaIIWriteFile,  OpenComPort,    CloseComPort,
            DrainComPort,    PurgeComPortInput, SetComPortRate, SetComPortTimeouts};
}
