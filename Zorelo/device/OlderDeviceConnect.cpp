// The connection of the older device (type 5).

#include "Zorelo/device/DeviceTypeConnections.h"

#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/OlderDeviceBlocks.h"
#include "Zorelo/device/ProcessTuning.h"
#include "Zorelo/frames/OlderDeviceFields.h"
#include "common/SerialNumberText.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"

namespace {

constexpr const char* kOlderDeviceConnectTag = "ConnectDevice";
// Picks the last three of the nine bytes, which lie at 0x83 to 0x85 in the device's memory.
constexpr std::size_t kSerialOffset = 6; // in the identity's data

} // namespace

// Reads the identity first and the settings block second, and posts to the dialog only when both
// succeeded, so a failed connection leaves the dialog without an update.
bool ConnectOlderDevice(const PortContext& port, ConnectionValues values) {
    RaiseToRealTimePriorityClass(kOlderDeviceConnectTag);
    const SendContext context = port.Request(kOlderDeviceConnectTag);
    const auto identity = ReadOlderDeviceIdentity(values, context);
    if (!identity)
        return false;
    // The fixed span of three needs nine bytes of identity, which a successful identity read
    // guarantees. The number serves only the log line below.
    const DWORD serial = DecodeSerialNumber(std::span<const BYTE, 3>(identity->data() + kSerialOffset, 3));
    const auto block = ReadOlderSettingsBlock(values, context);
    if (!block)
        return false;
    LogFormat(TRACE_DEBUG3, "Serial number %s (%u)", FormatSerialNumber(serial).c_str(), serial);
    PostToDialog(kOlderDeviceConnectTag, WM_UPDATE_APP, 0, DEVICE_TYPE_OLDER, PayloadOf(*block));
    LogMessage("WM_UPDATE_APP\n", TRACE_DEBUG3);
    return true;
}
