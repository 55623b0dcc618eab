#pragma once
// Bytes as the logs and the command lines of the simulators write them:
// upper-case hex pairs separated by single blanks ("F1 F1 F1 00 02").

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

[[nodiscard]] std::string toHex(std::span<const std::uint8_t> bytes);
// Accepts pairs with or without blanks between them; nullopt on anything else.
[[nodiscard]] std::optional<Bytes> parseHex(std::string_view text);

[[nodiscard]] Bytes bytesOf(std::string_view text);

} // namespace sim
