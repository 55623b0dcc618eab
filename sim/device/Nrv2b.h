#pragma once
// The device's side of the compressed payloads: UCL's NRV2B method.

#include "sim/common/HexText.h"

#include <optional>

namespace sim {

// nullopt when the block is damaged or would unpack to more than maxSize bytes.
[[nodiscard]] std::optional<Bytes> decompressNrv2b(std::span<const std::uint8_t> block, std::size_t maxSize);

} // namespace sim
