#pragma once
// The START COMMUNICATION frame: an older device's write of the two connection
// values A and B to address 0xFFFD, and one more 0xFF.

#include "platform/WinTypes.h"

#include <ctime>

inline constexpr DWORD START_FRAME_SIZE = 12;
// Where the caller reads the connection values back from the frame.
inline constexpr DWORD START_VALUE_A_OFFSET = 7;
inline constexpr DWORD START_VALUE_B_OFFSET = 8;

// 1 <= a <= 3, 1 <= b <= 15 and a < b.
struct ConnectionValues {
    BYTE a = 1;
    BYTE b = 2;
};

// The values drawn in a given second: the same second always draws the same pair.
[[nodiscard]] ConnectionValues DrawConnectionValues(std::time_t seconds);

// Sets length to 12; true and the frame when buffer holds that many bytes.
[[nodiscard]] bool BuildStartCommunication(ConnectionValues values, BYTE* buffer, DWORD& length);

// The frame with values freshly drawn for the current second of the clock.
[[nodiscard]] bool CreateRequest(BYTE* buffer, DWORD& length);
