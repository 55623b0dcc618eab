#pragma once
// The older device's memory read and write frames, and the check bytes that
// the connection values A and B derive for them and for its answers.

#include "platform/WinTypes.h"

#include <span>

inline constexpr DWORD OLDER_READ_FRAME_SIZE = 9;
inline constexpr DWORD OLDER_WRITE_FRAME_OVERHEAD = 9;
inline constexpr BYTE OLDER_ANSWER_START = 0xAA;

// The check byte over bytes 3 to 6 + k of a frame: (A x S) / B.
[[nodiscard]] BYTE FrameCheckByte(std::span<const BYTE> frame, BYTE k, BYTE a, BYTE b);

// The check byte of an answer 0xAA, data, check byte, 0xFF, over its data.
[[nodiscard]] BYTE AnswerCheckByte(std::span<const BYTE> answer, BYTE a, BYTE b);
// Whether the byte after the data is the answer's check byte.
[[nodiscard]] bool IsAnswerCheckGood(std::span<const BYTE> answer, BYTE a, BYTE b);

// Sets length to 9; true and the frame when buffer holds that many bytes.
[[nodiscard]] bool CreateReadFrame(WORD address, BYTE command, BYTE count, BYTE a, BYTE b, BYTE* buffer,
                                   DWORD& length);
// Writes the first data.size() modulo 256 bytes; sets length to their count + 9
// and is true with the frame when buffer holds that many bytes.
[[nodiscard]] bool CreateWriteFrame(WORD address, BYTE command, std::span<const BYTE> data, BYTE a, BYTE b,
                                    BYTE* buffer, DWORD& length);
