#pragma once
// Requests about the line: its rate, and how long answers are paced.

#include "sim/device/DeviceSession.h"
#include "sim/device/RequestFrame.h"

namespace sim {

// The rate of a REQ_SET_BAUDRATE code (3 = 1200 ... 14 = 256000); nothing for another code.
[[nodiscard]] std::optional<std::uint32_t> lineRateOfCode(std::uint8_t code);

// Acknowledged at the old rate; the new one holds from the next byte on.
[[nodiscard]] Reply setBaudRate(DeviceSession& session, const Request& request);
// Block size and pause (microseconds), each 32-bit little-endian.
[[nodiscard]] Reply setReceiveParameters(DeviceSession& session, const Request& request);

} // namespace sim
