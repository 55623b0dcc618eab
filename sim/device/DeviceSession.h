#pragma once
// What a request handler may see and change of the device.

#include "sim/device/Checksums.h"
#include "sim/device/DeviceDetails.h"
#include "sim/device/DeviceTypes.h"
#include "sim/device/MileageLog.h"
#include "sim/device/Reply.h"
#include "sim/device/SettingsStore.h"
#include "sim/device/WaypointList.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace sim {

enum class DeviceMode { Application, BootLoader };

struct DeviceProfile {
    const DeviceTypeInfo* type = nullptr;
    DeviceMode mode = DeviceMode::Application; // a reboot changes it
    DeviceDetails details;                     // a serial-number write changes the unit's number
    std::uint32_t initialLineRate = 57600;     // after power-up and every reboot
};

struct SessionState {
    // Woken by the wake byte or a frame; announcements stop until the
    // session ends, the line drops or the device reboots.
    bool awake = false;
    std::optional<ConnectionValues> connection;
    std::uint8_t progress = 0;
    std::size_t nextWaypoint = 0;
    // The records of a firmware image being programmed, from START to END.
    std::optional<std::vector<Bytes>> firmwareRecords;
};

// How the device puts its answers on the line.
struct LineSettings {
    std::uint32_t rate = 57600;
    // The rate a switch asked for, taken up once its acknowledgement is out.
    std::optional<std::uint32_t> nextRate;
    // From the first switch on the device hears only a host at its own rate.
    bool rateSwitched = false;
    // Long answers go out in blocks with a pause after each; 0: no blocks.
    std::uint32_t blockSize = 0;
    std::uint32_t blockPauseMicroseconds = 0;

    // As after power-up: the rate, no switch, no blocks.
    [[nodiscard]] static LineSettings startingAt(std::uint32_t rate) {
        LineSettings line;
        line.rate = rate;
        return line;
    }
};

// What the device keeps whatever happens to the line.
struct DeviceContent {
    std::vector<MileageFix> mileageLog;
    std::vector<Waypoint> waypoints;
    Bytes firmware; // the image last programmed whole
    // The locations the server loaded, by their 32-bit id: each record as it came.
    std::map<std::uint32_t, Bytes> locations;
    int reboots = 0;
};

struct DeviceSession {
    DeviceProfile& profile;
    SettingsStore& settings;
    SessionState& state;
    LineSettings& line;
    DeviceContent& content;

    [[nodiscard]] Reply acknowledgement() const { return shortAnswer(profile.type->answerByte); }
    // Stores a block the link sent, with the unit's own serial number in it;
    // an acknowledgement when it was kept, the error character when not.
    [[nodiscard]] Reply storeBlock(Bytes block);
    // Starts again in the mode, at the initial line rate, without a session.
    void restart(DeviceMode mode);
};

} // namespace sim
