#pragma once
// The 16-bit checksum that guards request payloads and device answers alike.

#include "platform/WinTypes.h"

#include <span>

// The payload length plus the sum of its bytes, modulo 65536.
[[nodiscard]] WORD Checksum(std::span<const BYTE> payload);
