/*
 * Holds the table of device types and looks one up by its number; a number not in the table gives
 * nullptr.
 */
#include "sim/device/DeviceTypes.h"

#include <algorithm>
#include <array>

namespace sim {

namespace {

const std::array<DeviceTypeInfo, 5> kDeviceTypes{{
    {0, 0xBB, Framing::Requests, settingsMessageLayout()},
    {2, 0xDD, Framing::Requests, settingsMessageLayout()},
    {3, 0xBC, Framing::Requests, settingsMessageLayout()},
    {5, 0xAA, Framing::OlderMemory, olderSettingsLayout()},
    {6, 0xBE, Framing::Requests, settingsMessageLayout()},
}};

} // namespace

const DeviceTypeInfo* findDeviceType(int type) {
    auto found = std::find_if(kDeviceTypes.begin(), kDeviceTypes.end(),
                              [type](const DeviceTypeInfo& info) { return info.type == type; });
    // The pointer leads into the static table, so a DeviceProfile can keep it for the whole run.
    return found == kDeviceTypes.end() ? nullptr : &*found;
}

} // namespace sim
