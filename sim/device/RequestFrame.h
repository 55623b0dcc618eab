#pragma once
// Opening a request frame: its end marker, its length, its payload (unpacked
// when compressed) and the payload's checksum.

#include "sim/common/HexText.h"

#include <variant>

namespace sim {

struct Request {
    std::uint8_t code; // as received, flags included
    Bytes payload;

    [[nodiscard]] std::uint8_t request() const;
    [[nodiscard]] bool compressed() const;
};

// Why a frame was refused; each of these means the frame was damaged on its
// way, so the device asks for it again.
enum class FrameFault { BadEndMarker, BadLength, BadChecksum, BadCompression };

[[nodiscard]] std::variant<Request, FrameFault> openRequestFrame(std::span<const std::uint8_t> frame);

} // namespace sim
