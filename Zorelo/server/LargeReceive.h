#pragma once
// Long answers announced to the relay before their request goes to the
// device, so that KtToSrv reads them in bulk: the settings answer and the
// acknowledgements of a compressed batch.

#include "Zorelo/server/PassThroughParams.h"
#include "platform/WinTypes.h"

#include <span>

// The settings answer's length, start byte to 0xFF.
inline constexpr DWORD kSettingsAnswerLength = 1028;

// The commands of a compressed batch frame: REQ_ADD_LOCATION, REQ_SET_PROGRESS
// and REQ_PRG_FIRMW items of the decompressed payload; 0 when the first three
// bytes are not all 0x89. An item that would run past the decompressed bytes
// is not counted.
[[nodiscard]] DWORD CalcAcksForBatch(std::span<const BYTE> frame, DWORD dataLength);

// Waits, at most blockTimeout seconds, until the bulk read of the previous
// answer is done, then asks the relay for the frame's answer less its last
// two bytes in one read.
void CheckForLargeReceive(PassThroughParams& params, std::span<const BYTE> frame, DWORD dataLength,
                          DWORD blockTimeout);
