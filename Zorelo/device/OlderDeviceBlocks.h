#pragma once
// Reading and writing the older device's memory, and its 160-byte settings
// block as four 40-byte pieces at 0, 40, 80 and 120. Each frame and answer
// is checked with the connection values that START COMMUNICATION gave.

#include "Zorelo/device/CommandSenders.h"
#include "Zorelo/frames/OlderDeviceFields.h"
#include "Zorelo/frames/StartCommunication.h"
#include "platform/WinTypes.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

inline constexpr std::size_t kOlderBlockSize = 40;

using OlderSettingsBlock = std::array<BYTE, kOlderSettingsSize>;

// How one read of the older device's memory went; only NoAnswer is worth another try.
enum class OlderReadOutcome { Read, WriteFailed, NoAnswer, BadCheck };
struct OlderMemoryRead {
    OlderReadOutcome outcome = OlderReadOutcome::NoAnswer;
    std::vector<BYTE> data; // when Read
};
[[nodiscard]] OlderMemoryRead ReadOlderDeviceMemoryOnce(WORD address, BYTE count, ConnectionValues values,
                                                        const SendContext& context);
// One read of count bytes at the address: the data when the answer's check
// byte holds, nothing otherwise.
[[nodiscard]] std::optional<std::vector<BYTE>>
ReadOlderDeviceMemory(WORD address, BYTE count, ConnectionValues values, const SendContext& context);

// The device's identity (9 bytes at 0x7D): up to three reads while the
// device does not answer; a failed write or a bad check byte ends it.
[[nodiscard]] std::optional<std::vector<BYTE>> ReadOlderDeviceIdentity(ConnectionValues values,
                                                                       const SendContext& context);
// One write of the data at the address, answered AA FF.
[[nodiscard]] bool WriteOlderDeviceMemory(WORD address, std::span<const BYTE> data, ConnectionValues values,
                                          const SendContext& context);

// The whole block; nothing as soon as one piece fails.
[[nodiscard]] std::optional<OlderSettingsBlock> ReadOlderSettingsBlock(ConnectionValues values,
                                                                       const SendContext& context);
// Writes the pieces in order; the first failure ends the write.
[[nodiscard]] bool WriteOlderSettingsBlock(const OlderSettingsBlock& block, ConnectionValues values,
                                           const SendContext& context);
