#pragma once
// Opening the older framing: START COMMUNICATION, memory reads and memory
// writes. Each is accepted only when its end marker and check byte hold.

#include "sim/common/HexText.h"
#include "sim/device/Checksums.h"

#include <optional>

namespace sim {

struct OlderRead {
    std::uint8_t command;
    std::uint8_t count;
    std::uint16_t address;
};

struct OlderWrite {
    std::uint8_t command;
    std::uint16_t address;
    Bytes data;
};

// START COMMUNICATION carries the values its own check byte is made with.
[[nodiscard]] std::optional<ConnectionValues> openStartCommunication(std::span<const std::uint8_t> frame);
[[nodiscard]] std::optional<OlderRead> openOlderRead(std::span<const std::uint8_t> frame,
                                                     ConnectionValues values);
[[nodiscard]] std::optional<OlderWrite> openOlderWrite(std::span<const std::uint8_t> frame,
                                                       ConnectionValues values);

} // namespace sim
