/*
 * Decides whether the computer counts as connected. CheckInternetConnection answers at once when a
 * pass-through has started; otherwise it queries the connection state and lets judgeFlags test the
 * flags one after another.
 */
#include "Zorelo/device/InternetCheck.h"

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/net/ConnectionState.h"

namespace {

constexpr const char* kInternetCheckTag = "CheckInternetConnection";

using namespace platform::net;

// What the flags say; 0 when they show a connection.
DWORD judgeFlags(DWORD flags) {
    if ((flags & INTERNET_CONNECTION_OFFLINE) != 0) {
        LogMessage("[BGTd] Internet connection offline", TRACE_ERROR);
        return flags;
    }
    LogMessage("[BGTd] Internet checked online", TRACE_DEBUG3);
    if ((flags & INTERNET_CONNECTION_CONFIGURED) == 0) {
        LogMessage("[BGTd] Internet not configured", TRACE_ERROR);
        return flags;
    }
    LogMessage("[BGTd] Internet checked configured", TRACE_DEBUG3);
    // Either a modem or a LAN is enough: configured and LAN set with offline clear passes the
    // three tests and gives 0.
    if ((flags & (INTERNET_CONNECTION_MODEM | INTERNET_CONNECTION_LAN)) == 0) {
        LogMessage("[BGTd] Internet not connected", TRACE_ERROR);
        return flags;
    }
    LogMessage("[BGTd] Internet checked connected", TRACE_DEBUG3);
    return 0;
}

} // namespace

DWORD CheckInternetConnection() {
    // The started pass-through alone gives 0 and sends the dialog a 1; a failed query below sends
    // it a 0.
    if (g_bPassThroughStarted) {
        PostToDialog(kInternetCheckTag, WM_UPDATE_STATUS, 0, 1);
        return 0;
    }
    DWORD flags = 0;
    if (!connectedState(flags)) {
        PostToDialog(kInternetCheckTag, WM_UPDATE_STATUS, 0, 0);
        return flags;
    }
    return judgeFlags(flags);
}
