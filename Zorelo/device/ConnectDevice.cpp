#include "Zorelo/device/DeviceConnection.h"

#include "Zorelo/device/DeviceAnswers.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/DeviceTypeConnections.h"
#include "Zorelo/device/KeepAliveLoop.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/messages/ThreadId.h"
#include "platform/text/StringFormat.h"
#include "platform/udev/SerialPortInfo.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kName = "ConnectDevice";
constexpr BYTE kWakeByte = 0xAA;
constexpr BYTE kLineFeed = 0x0A;
constexpr DWORD kAnnouncementRestSeconds = 2;
constexpr DWORD kCheckRetries = 3;
constexpr auto kCheckInterval = std::chrono::milliseconds(2000);

void logStep(const char* format, int level) {
    LogMessage(platform::formatString(format, kName), level);
}

// The ports are scanned again, through the arrival path.
void askForFreshScan() {
    logStep("%s: simulating device arrival USB event", TRACE_ERROR);
    PostToBackgroundThread(kName, WM_USBDEVICECHANGE, platform::udev::DBT_DEVICEARRIVAL,
                           USB_TYPE_SERIALCONVERTER);
}

// Swallows the rest of the announcement and drops the announcements that
// queued up before the port was opened, so that the answer to START is the
// first byte read; then sends the wake byte.
bool wakeDevice(const PortContext& port) {
    const SendContext context = port.Request(kName);
    const std::string loopText = platform::formatString("[%s] loop1", kName);
    BYTE lastByte = 0;
    (void)WaitForCharFromDev(TRACE_WARNING, loopText.c_str(), context.pReadFnc, context.port,
                             kAnnouncementRestSeconds, kLineFeed, *context.canRun, lastByte);
    if (context.pPurgeFnc)
        (void)context.pPurgeFnc(kName, context.port);
    DWORD written = 0;
    if (context.pWriteFnc(kName, context.port, context.portName, &kWakeByte, 1, written, nullptr) &&
        written == 1)
        return true;
    logStep("[%s] Couldn't contact device", TRACE_ERROR);
    return false;
}

bool connectSettingsDevice(const PortContext& port, const DeviceConnection& connection,
                           DeviceThreadsDialog& dialog) {
    return ConnectSettingsDevice(port, connection.deviceType, dialog);
}

bool connectOlderDevice(const PortContext& port, const DeviceConnection& connection, DeviceThreadsDialog&) {
    return ConnectOlderDevice(port, connection.values);
}

// Known, but nothing is read from it.
bool leaveUnconnected(const PortContext&, const DeviceConnection&, DeviceThreadsDialog&) {
    return false;
}

bool rejectUnexpectedType(const PortContext&, const DeviceConnection& connection, DeviceThreadsDialog&) {
    LogMessage(platform::formatString("[%s] *** UNEXPECTED DEVICE TYPE 0x%x (%u) ***", kName,
                                      connection.deviceType, connection.deviceType),
               TRACE_ERROR);
    askForFreshScan();
    return false;
}

using TypeConnection = bool (*)(const PortContext&, const DeviceConnection&, DeviceThreadsDialog&);

struct TypeCase {
    DWORD deviceType;
    TypeConnection connect;
};

constexpr TypeCase kTypeCases[] = {
    {DEVICE_TYPE_0, connectSettingsDevice}, {DEVICE_TYPE_3, connectSettingsDevice},
    {DEVICE_TYPE_6, connectSettingsDevice}, {DEVICE_TYPE_OLDER, connectOlderDevice},
    {DEVICE_TYPE_2, leaveUnconnected},
};

TypeConnection connectionOf(DWORD deviceType) {
    const auto* found = std::find_if(std::begin(kTypeCases), std::end(kTypeCases),
                                     [&](const TypeCase& entry) { return entry.deviceType == deviceType; });
    return found == std::end(kTypeCases) ? rejectUnexpectedType : found->connect;
}

bool connectOpenPort(const PortContext& port, DeviceConnection& connection, DeviceThreadsDialog& dialog) {
    if (!wakeDevice(port))
        return false;
    if (!SendCommStart(port, connection.deviceType, connection.values)) {
        logStep("[%s] SendCommStart failed", TRACE_ERROR);
        askForFreshScan();
        return false;
    }
    LogMessage(platform::formatString("SendCommStart succeeded, Thread ID 0x%x", platform::currentThreadId()),
               TRACE_DEBUG2);
    return connectionOf(connection.deviceType)(port, connection, dialog);
}

} // namespace

bool ConnectDevice(const PortContext& port, DeviceConnection& connection, DeviceThreadsDialog& dialog) {
    logStep("[%s] Start", TRACE_DEBUG2);
    const bool connected = connectOpenPort(port, connection, dialog);
    if (connected && !KeepAliveLoop(connection, port.Request(kName), kCheckRetries, kCheckInterval))
        logStep("[%s] KeepAlive failed after connection", TRACE_ERROR);
    logStep("[%s] End", TRACE_DEBUG2);
    return connected;
}
