#pragma once
// What a request handler may see and change of the device.

#include "sim/device/Checksums.h"
#include "sim/device/DeviceDetails.h"
#include "sim/device/DeviceTypes.h"
#include "sim/device/Reply.h"
#include "sim/device/SettingsStore.h"

#include <optional>

namespace sim {

enum class DeviceMode { Application, BootLoader };

struct DeviceProfile {
    const DeviceTypeInfo* type = nullptr;
    DeviceMode mode = DeviceMode::Application;
    DeviceDetails details;
};

struct SessionState {
    // Woken by the wake byte or a frame; announcements stop until the
    // session ends or the line drops.
    bool awake = false;
    std::optional<ConnectionValues> connection;
    std::uint8_t progress = 0;
};

struct DeviceSession {
    const DeviceProfile& profile;
    SettingsStore& settings;
    SessionState& state;

    [[nodiscard]] Reply acknowledgement() const { return shortAnswer(profile.type->answerByte); }
    // Stores a block the link sent, with the unit's own serial number in it;
    // an acknowledgement when it was kept, the error character when not.
    [[nodiscard]] Reply storeBlock(Bytes block);
};

} // namespace sim
