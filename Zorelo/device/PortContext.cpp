/*
 * Gathers what one request needs into a SendContext: the global port's handle, its operations, the
 * run flag and the time-outs. The handle is fetched at each call, so a context should be made
 * afresh after the port changes.
 */
#include "Zorelo/device/PortContext.h"

#include "Zorelo/device/DeviceSessionState.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Stand-ins while no device was connected yet: a request then fails as on a closed port.
bool noPortRead(const char* logText, HANDLE, const char*, BYTE*, DWORD, DWORD& bytesRead) {
    // The count is zeroed so that a caller never takes a stale value for bytes received.
    bytesRead = 0;
    LogFormat(TRACE_ERROR, "%s: no port functions", logText);
    platform::setLastError(platform::ERROR_INVALID_HANDLE);
    return false;
}

bool noPortWrite(const char* logText, HANDLE, const char*, const BYTE*, DWORD, DWORD& bytesWritten) {
    bytesWritten = 0;
    LogFormat(TRACE_ERROR, "%s: no port functions", logText);
    platform::setLastError(platform::ERROR_INVALID_HANDLE);
    return false;
}

} // namespace

SendContext PortContext::Request(const char* logText, DWORD readTimeout, DWORD overallTimeout) const {
    SendContext context;
    context.logText = logText;
    context.port = Port();
    PortFunctions& used = context.port.functions;
    // Only the context's copy is filled in; the null stays in this record, and HasTransfer still
    // reports it.
    used.pReadFnc = used.pReadFnc ? used.pReadFnc : noPortRead;
    used.pWriteFnc = used.pWriteFnc ? used.pWriteFnc : noPortWrite;
    // Points into this record's string, so the context must not outlive the record or a change of
    // the name.
    context.portName = config.portName.empty() ? "none" : config.portName.c_str();
    context.category = kDeviceEventCategory;
    context.canRun = canRun;
    context.readTimeout = readTimeout;
    context.overallTimeout = overallTimeout;
    return context;
}

// The product is formed in 64 bits: a T of 2,000,000,000 gives 6,000,000,000, capped at
// 4,294,967,295, where 32 bits would wrap to 1,705,032,704.
SendContext PortContext::Request(const char* logText) const {
    // 3T at most the largest DWORD: a long T stays long.
    const auto overall =
        std::min<std::uint64_t>(3 * std::uint64_t{timeout}, std::numeric_limits<DWORD>::max());
    return Request(logText, timeout, static_cast<DWORD>(overall));
}

DevicePort PortContext::Port() const {
    return {getPort(), functions};
}
