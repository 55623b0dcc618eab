#pragma once
// The device types the simulator can be: what each answers to START
// COMMUNICATION, how it is framed afterwards and which block it keeps.

#include "sim/device/SettingsLayouts.h"

#include <cstdint>

namespace sim {

enum class Framing {
    Requests,    // request frames, acknowledged with the type's two bytes
    OlderMemory, // the older device's memory reads and writes
};

struct DeviceTypeInfo {
    int type;
    // First byte of the START COMMUNICATION answer and, for request
    // framing, of every acknowledgement; the second byte is always 0xFF.
    std::uint8_t answerByte;
    Framing framing;
    const BlockLayout& block;
};

[[nodiscard]] const DeviceTypeInfo* findDeviceType(int type);

} // namespace sim
