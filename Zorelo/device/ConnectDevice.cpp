/*
 * Brings a device from an opened port to a working connection. ConnectDevice quiets the line and
 * sends a wake byte, sends START through SendCommStart, then picks a connect function from a table
 * by device type. When that function succeeds, KeepAliveLoop checks the link. A failed START or an
 * unlisted type posts a simulated arrival so that the ports are scanned again, while a failed
 * wake-up just ends the attempt. The order matters: the line must be quiet before START, and the
 * type is looked up after START has succeeded.
 */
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

constexpr const char* kConnectDeviceTag = "ConnectDevice";
constexpr BYTE kWakeByte = 0xAA;
constexpr BYTE kLineFeed = 0x0A;
constexpr DWORD kAnnouncementRestSeconds = 2;
constexpr DWORD kCheckRetries = 3;
constexpr auto kCheckInterval = std::chrono::milliseconds(2000);

// The ports are scanned again, through the arrival path.
void askForFreshScan() {
    LogFormat(TRACE_ERROR, "%s: simulating device arrival USB event", kConnectDeviceTag);
    PostToBackgroundThread(kConnectDeviceTag, WM_USBDEVICECHANGE, platform::udev::DBT_DEVICEARRIVAL,
                           USB_TYPE_SERIALCONVERTER);
}

// Swallows the rest of the announcement and drops the announcements that
// queued up before the port was opened, so that the answer to START is the
// first byte read; then sends the wake byte.
bool wakeDevice(const PortContext& port) {
    const SendContext context = port.Request(kConnectDeviceTag);
    const std::string loopText = platform::formatString("[%s] loop1", kConnectDeviceTag);
    // The wait reads and drops bytes up to a line feed, or until the whole-second clock has moved
    // on by more than two. Its result is ignored because a device that is already silent is no
    // error. The purge has to come after it, and before the wake byte, or it could discard part of
    // the reply.
    BYTE lastByte = 0;
    (void)WaitForCharFromDev(TRACE_WARNING, loopText.c_str(), context.port, kAnnouncementRestSeconds,
                             kLineFeed, *context.canRun, lastByte);
    (void)context.port.Purge(kConnectDeviceTag);
    // A write that succeeds but reports 0 bytes written counts as a failure too.
    DWORD written = 0;
    if (context.port.Write(kConnectDeviceTag, context.portName, &kWakeByte, 1, written) && written == 1)
        return true;
    LogFormat(TRACE_ERROR, "[%s] Couldn't contact device", kConnectDeviceTag);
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
    // This false makes ConnectDevice skip the keep-alive, but unlike an unlisted type it asks for
    // no new scan.
    return false;
}

bool rejectUnexpectedType(const PortContext&, const DeviceConnection& connection, DeviceThreadsDialog&) {
    LogFormat(TRACE_ERROR, "[%s] *** UNEXPECTED DEVICE TYPE 0x%x (%u) ***", kConnectDeviceTag,
              connection.deviceType, connection.deviceType);
    askForFreshScan();
    return false;
}

using TypeConnection = bool (*)(const PortContext&, const DeviceConnection&, DeviceThreadsDialog&);

struct TypeCase {
    DWORD deviceType;
    TypeConnection connect;
};

// A type missing from this table ends in rejectUnexpectedType, so a new device type needs an entry
// here even if nothing is to be read from it.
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
    // No fresh scan is requested on this path; the caller just gets false.
    if (!wakeDevice(port))
        return false;
    if (!SendCommStart(port, connection.deviceType, connection.values)) {
        LogFormat(TRACE_ERROR, "[%s] SendCommStart failed", kConnectDeviceTag);
        askForFreshScan();
        return false;
    }
    LogFormat(TRACE_DEBUG2, "SendCommStart succeeded, Thread ID 0x%x", platform::currentThreadId());
    return connectionOf(connection.deviceType)(port, connection, dialog);
}

} // namespace

bool ConnectDevice(const PortContext& port, DeviceConnection& connection, DeviceThreadsDialog& dialog) {
    LogFormat(TRACE_DEBUG2, "[%s] Start", kConnectDeviceTag);
    const bool connected = connectOpenPort(port, connection, dialog);
    // The keep-alive runs only after a successful connection, and its failure is only logged:
    // ConnectDevice still returns true, as the result tells whether the connection sequence
    // worked.
    if (connected &&
        !KeepAliveLoop(connection, port.Request(kConnectDeviceTag), kCheckRetries, kCheckInterval))
        LogFormat(TRACE_ERROR, "[%s] KeepAlive failed after connection", kConnectDeviceTag);
    LogFormat(TRACE_DEBUG2, "[%s] End", kConnectDeviceTag);
    return connected;
}
