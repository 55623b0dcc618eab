#include "Zorelo/device/KeepAliveLoop.h"

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/device/SessionCommands.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"

namespace {

constexpr DWORD kKeepAliveTimeout = 2;

} // namespace

bool KeepAliveLoop(DWORD deviceType, const SendContext& context, DWORD retries,
                   std::chrono::milliseconds interval) {
    const SendContext keepAlive = WithTimeouts(context, kKeepAliveTimeout, kKeepAliveTimeout);
    for (DWORD tries = retries + 1; tries > 0; --tries) {
        if (KeepAlive(deviceType, keepAlive))
            return true;
        LogMessage("[KALd] DeviceBeenRemoved", TRACE_DEBUG3);
        if (DeviceBeenRemoved("KeepAliveLoop"))
            return false;
        LogMessage("[KALd] Keep Alive Looping", TRACE_DEBUG3);
        platform::clock().sleepFor(interval);
    }
    return false;
}
