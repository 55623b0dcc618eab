/*
 * Seals a secret into a block that carries all but the key needed to open it, and opens such
 * blocks again. Both ways first ready libsodium and then load the user's key, and both answer a
 * failure with an empty optional and the last error set.
 */
#include "platform/crypt/DataProtection.h"

#include "platform/crypt/ProtectionKey.h"
#include "platform/errors/Win32Errors.h"

#include <sodium.h>

namespace platform::crypt {
namespace {

// Leads every sealed block, so that another layout can follow one day.
constexpr BYTE kFormat = 1;
constexpr std::size_t kHeaderSize = 1 + crypto_secretbox_NONCEBYTES;

bool sodiumReady() {
    // sodium_init gives 1 when it has already run, so repeated calls are fine and only a negative
    // result is a failure.
    if (sodium_init() < 0) {
        setLastError(ERROR_GEN_FAILURE);
        return false;
    }
    return true;
}

} // namespace

std::optional<std::vector<BYTE>> protectData(std::string_view secret) {
    ProtectionKey key;
    if (!sodiumReady() || !loadProtectionKey(key))
        return std::nullopt;
    // A 10-byte secret takes 1 + 24 + 16 + 10 = 51 bytes.
    std::vector<BYTE> sealed(kHeaderSize + crypto_secretbox_MACBYTES + secret.size());
    sealed[0] = kFormat;
    BYTE* nonce = sealed.data() + 1;
    // A nonce must not repeat under one key, so each block draws its own.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + kHeaderSize, reinterpret_cast<const unsigned char*>(secret.data()),
                          secret.size(), nonce, key.data());
    return sealed;
}

std::optional<std::string> unprotectData(std::span<const BYTE> sealed) {
    // The size test comes first: it keeps sealed[0] from being read in an empty block and the
    // subtraction below from wrapping. A block of exactly 41 bytes holds an empty secret.
    if (sealed.size() < kHeaderSize + crypto_secretbox_MACBYTES || sealed[0] != kFormat) {
        setLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    ProtectionKey key;
    if (!sodiumReady() || !loadProtectionKey(key))
        return std::nullopt;
    const std::span<const BYTE> box = sealed.subspan(kHeaderSize);
    std::string secret(box.size() - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()), box.data(), box.size(),
                                   sealed.data() + 1, key.data()) != 0) {
        setLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    return secret;
}

} // namespace platform::crypt
