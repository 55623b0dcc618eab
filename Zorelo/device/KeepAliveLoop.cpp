/*
 * Repeats a keep-alive, with a pause after each failure, until one is answered or there is reason
 * to stop. The helper picks the request by device type, so the loop treats both kinds alike.
 */
#include "Zorelo/device/KeepAliveLoop.h"

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/OlderDeviceBlocks.h"
#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/device/SessionCommands.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"

namespace {

constexpr DWORD kKeepAliveTimeout = 2;

bool keepAlive(const DeviceConnection& connection, const SendContext& context) {
    if (connection.deviceType == DEVICE_TYPE_OLDER)
        return ReadOlderDeviceIdentity(connection.values, context).has_value();
    return KeepAlive(connection.deviceType, context);
}

} // namespace

bool KeepAliveLoop(const DeviceConnection& connection, const SendContext& context, DWORD retries,
                   std::chrono::milliseconds interval) {
    const SendContext timed = WithTimeouts(context, kKeepAliveTimeout, kKeepAliveTimeout);
    // The first try is not a retry: 3 retries allow 4 keep-alives, and 0 still allows one.
    for (DWORD tries = retries + 1; tries > 0; --tries) {
        if (keepAlive(connection, timed))
            return true;
        LogMessage("[KALd] DeviceBeenRemoved", TRACE_DEBUG3);
        // Tested before the pause, so a removed device ends the loop without another wait.
        if (DeviceBeenRemoved("KeepAliveLoop"))
            return false;
        LogMessage("[KALd] Keep Alive Looping", TRACE_DEBUG3);
        platform::clock().sleepFor(interval);
    }
    return false;
}
