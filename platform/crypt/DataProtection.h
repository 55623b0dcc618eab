#pragma once
// Secrets stored on disk are sealed with a key that only the user can read:
// libsodium's secretbox (XSalsa20-Poly1305) under the user's key file. A
// sealed block is a format byte, the nonce and the box.

#include "platform/WinTypes.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::crypt {

// Nothing when the key cannot be had; the last error says why.
[[nodiscard]] std::optional<std::vector<BYTE>> protectData(std::string_view secret);
// Nothing when the key cannot be had (the last error says why) or the block
// was not sealed with it or was altered (ERROR_INVALID_DATA).
[[nodiscard]] std::optional<std::string> unprotectData(std::span<const BYTE> sealed);

} // namespace platform::crypt
