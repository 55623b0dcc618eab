#pragma once
// UCL NRV2B blocks, the form in which the device takes compressed payloads.

#include "platform/WinTypes.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

// The largest block that n input bytes can turn into, as the library documents it.
[[nodiscard]] constexpr std::size_t UclWorstCaseSize(std::size_t n) {
    return n + n / 8 + 256;
}

// The NRV2B block of data at level 10; nothing when the library fails.
[[nodiscard]] std::optional<std::vector<BYTE>> UclCompress(std::span<const BYTE> data);

struct UclDecompressed {
    int result = 0;          // the library's result code, 0 when the whole block decoded
    std::vector<BYTE> bytes; // what was decoded, also when it stopped early
    [[nodiscard]] bool ok() const { return result == 0; }
};

// Decodes an NRV2B block for 8-bit streams into at most capacity bytes.
[[nodiscard]] UclDecompressed UclDecompress(std::span<const BYTE> block, std::size_t capacity);
