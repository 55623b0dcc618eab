/*
 * Sends short session requests, each through SendAcknowledgedRequest with the default frame size
 * and no compression, so true means the device acknowledged. SetTimeoutOverride sends nothing and
 * only swaps a stored value.
 */
#include "Zorelo/device/SessionCommands.h"

#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/device/ThreadPriority.h"
#include "Zorelo/frames/RequestCodes.h"
#include "common/Utility.h"
#include "platform/LittleEndian.h"
#include "platform/text/StringFormat.h"

#include <atomic>

namespace {

std::atomic<DWORD> g_timeoutOverride{0};

} // namespace

bool KeepAlive(DWORD deviceType, const SendContext& context) {
    const int priority = GetCurrentThreadPriority();
    LogFormat(TRACE_DEBUG3, "%s: priority: %d 0x%x", "KeepAlive", priority, priority);
    return SendAcknowledgedRequest(deviceType, REQ_KEEP_ALIVE, {}, "KeepAlive", context);
}

bool EndCommunication(DWORD deviceType, const SendContext& context) {
    LogFormat(TRACE_DEBUG3, "%s begin", "EndCommunication");
    return SendAcknowledgedRequest(deviceType, REQ_END_COMMUNICATION, {}, "EndCommunication", context);
}

bool SetProgress(DWORD deviceType, BYTE percent, const SendContext& context) {
    // Puts the percentage into the log ident, SetProgress:42 for 42; the named string keeps the
    // text alive until the send returns.
    const std::string ident = platform::formatString("%s:%u", "SetProgress", percent);
    const BYTE payload[] = {percent};
    return SendAcknowledgedRequest(deviceType, REQ_SET_PROGRESS, payload, ident.c_str(), context);
}

bool DeleteLocation(DWORD deviceType, DWORD locationId, const SendContext& context) {
    return SendAcknowledgedRequest(deviceType, REQ_DELETE_LOCATION, Le32Bytes(locationId), "DeleteLocation",
                                   context);
}

DWORD SetTimeoutOverride(DWORD timeout) {
    // Stores the new value and returns the old one in one atomic step, so a caller can put it back
    // later.
    return g_timeoutOverride.exchange(timeout);
}
