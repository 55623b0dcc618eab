#pragma once
// Request frames: the code three times, a 16-bit length, the payload, an end marker.

#include "platform/WinTypes.h"

// The sizes that every frame, a request or the server's, shares.
inline constexpr DWORD kFrameLengthOffset = 3; // after the code three times
inline constexpr DWORD kFrameHeaderSize = kFrameLengthOffset + 2;
inline constexpr DWORD kFrameTrailerSize = 2; // the end marker

// Builds the frame of a request code 1..41 into buffer. With no buffer, or one
// smaller than the frame, writes nothing, returns false and sets length to the
// size needed. Codes without a frame, and payloads the length field cannot
// describe, build nothing and leave length as it was.
[[nodiscard]] bool CreateRequest(BYTE code, bool compress, bool encrypt, BYTE* buffer, DWORD& length,
                                 const BYTE* payload, DWORD payloadLength);
