#pragma once
// The user's data-protection key: a file of random bytes, 0600, in the
// suite's configuration folder, made on first use.

#include "platform/WinTypes.h"

#include <sodium.h>

#include <array>
#include <optional>
#include <string>

namespace platform::crypt {

// Wiped when it goes.
class ProtectionKey {
public:
    ProtectionKey() = default;
    ~ProtectionKey() { sodium_memzero(m_bytes.data(), m_bytes.size()); }
    ProtectionKey(const ProtectionKey&) = delete;
    ProtectionKey& operator=(const ProtectionKey&) = delete;

    [[nodiscard]] unsigned char* data() { return m_bytes.data(); }
    [[nodiscard]] const unsigned char* data() const { return m_bytes.data(); }
    [[nodiscard]] static constexpr std::size_t size() { return crypto_secretbox_KEYBYTES; }

private:
    std::array<unsigned char, crypto_secretbox_KEYBYTES> m_bytes{};
};

// The key file's path: $XDG_CONFIG_HOME/Corvantis/protection.key.
[[nodiscard]] std::optional<std::string> protectionKeyPath();

// Reads the user's key, making the file when there is none. False, with the
// last error set, when the file cannot be made or read, or is not private
// to the user (ERROR_ACCESS_DENIED) or not a key (ERROR_INVALID_DATA).
[[nodiscard]] bool loadProtectionKey(ProtectionKey& key);

} // namespace platform::crypt
