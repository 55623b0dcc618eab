#pragma once
// Everything the simulated device can be told, from its command line or by
// a test that runs it in-process.

#include "sim/device/DeviceCore.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace sim {

struct DeviceOptions {
    int deviceType = 0;
    DeviceMode mode = DeviceMode::Application;
    std::string settingsFile; // empty: the block lives in memory only
    DeviceDetails details;
    bool announce = true;
    std::chrono::milliseconds announceInterval{1000};
    std::chrono::milliseconds frameTimeout{3000};
    // Without a byte from the host for this long a woken device announces again.
    std::chrono::milliseconds silenceTimeout{60000};
    // Output leaves no faster than the line rate allows (10 bits a byte).
    bool paceOutput = false;
    // Input is taken no faster than the line rate lets it arrive.
    bool paceInput = false;
    std::uint32_t lineRate = 57600;
    std::string frameLogFile;
    FaultPlan faults;
    MileageLogOptions mileage;
    std::size_t waypoints = 4;
};

// The options as the program takes them, with what only the program needs.
struct TorvaSimCommandLine {
    DeviceOptions device;
    bool exitOnStdinEof = false;
    bool showHelp = false;
};

// The options, or a text saying what is wrong with them.
[[nodiscard]] std::variant<TorvaSimCommandLine, std::string>
parseTorvaSimCommandLine(std::span<const std::string_view> args);
[[nodiscard]] std::string torvaSimUsage();

// Checks the options and sets the device up: its block loaded or made, its
// log opened. nullopt and a reason when that fails.
[[nodiscard]] std::optional<DeviceCore> buildDeviceCore(const DeviceOptions& options, std::string& error);

} // namespace sim
