#pragma once
// The fixed tables of the settings pages and the conversions over them:
// snapping to a table of steps, the time zones, the display codes, the
// language codes, the chip names, the speed steps, and the track interval
// and scale steps.
// A look-up outside its table gives nothing; the caller keeps its field.

#include "platform/WinTypes.h"

#include <array>
#include <optional>
#include <span>

namespace quorlan {

// Single-precision, as the record's fields are.
inline constexpr float kKmToMiles = 0.6213712f;
inline constexpr float kMilesToKm = 1.609344f;

// The nearer entry of the table (a midpoint goes up), the last one above it;
// 0 stays 0, and values of 1 to 10 below the midpoint of their step, or whose
// tenfold is an entry, come back unchanged.
[[nodiscard]] unsigned SnapToTable(unsigned value, std::span<const unsigned> table);
// The index of the first entry nearer than 5 to the value; 0 when none is.
[[nodiscard]] int FindSpeedIndex(int value, std::span<const unsigned> table);
// A percentage slider's position snapped to a multiple of 10 (a half goes up).
[[nodiscard]] int SnapPercentPosition(int position);

// Time offsets from GMT in quarter hours, in the order of the time-zone list.
inline constexpr std::array<int, 75> kTimeZoneOffsets{
    -48, -44, -40, -36, -32, -28, -28, -28, -24, -24, -24, -24, -20, -20, -20, -16, -16, -16, -14,
    -12, -12, -12, -8,  -4,  -4,  0,   0,   4,   4,   4,   4,   4,   8,   8,   8,   8,   8,   8,
    12,  12,  12,  12,  14,  16,  16,  18,  20,  20,  22,  23,  24,  24,  24,  26,  28,  28,  32,
    32,  32,  32,  32,  36,  36,  36,  38,  38,  40,  40,  40,  40,  40,  44,  48,  48,  52};
// The first entry of the offset (for 0 the one after it); 0 for an offset not in the table.
[[nodiscard]] int TimeZoneIndex(int offset);
[[nodiscard]] std::optional<int> TimeZoneOffset(int index);

// The five default displays: list index to the device's code and back.
[[nodiscard]] std::optional<int> DisplayIndexToCode(int index);
// -1 (no selection) for a code that is none of the five.
[[nodiscard]] int DisplayCodeToIndex(int code);

// The device's display languages 0, 1, 3, 4, 5 and 6 as list indexes 0 to 5.
[[nodiscard]] std::optional<int> LanguageCodeToIndex(int code);
[[nodiscard]] std::optional<int> LanguageIndexToCode(int index);

// The chip that a unit's chip version field names ("undefined" for a
// version no chip reports).
[[nodiscard]] const char* ChipName(LONG version);

// Variable-speed-limit warning speeds.
inline constexpr std::array<unsigned, 8> kWarningSpeedsKmh{0, 30, 50, 60, 80, 100, 120, 130};
inline constexpr std::array<unsigned, 7> kWarningSpeedsMph{0, 20, 30, 40, 50, 60, 70};
// Radar and laser mute speeds (seven steps) and stealth speeds (five steps).
inline constexpr std::array<unsigned, 7> kMuteSpeedsMph{0, 20, 30, 40, 50, 60, 70};
inline constexpr std::array<unsigned, 7> kMuteSpeedsKmh{0, 30, 50, 60, 80, 100, 120};
inline constexpr std::array<unsigned, 5> kStealthSpeedsMph{0, 5, 10, 20, 30};
inline constexpr std::array<unsigned, 5> kStealthSpeedsKmh{0, 10, 20, 30, 50};

// Track steps by slider position: seconds between points, and the display
// scale in sixteenths of a kilometre.
inline constexpr std::array<int, 9> kTrackIntervals{240, 120, 60, 30, 15, 10, 5, 2, 1};
inline constexpr std::array<int, 10> kTrackScales{160, 144, 128, 112, 96, 80, 64, 48, 32, 16};
inline constexpr int kTrackPoints = 12288;
// The position of a value; 0 for a value not in the table.
[[nodiscard]] int TrackIntervalIndex(int interval);
[[nodiscard]] int TrackScaleIndex(int scale);
// The entry at a position, clamped to the table.
[[nodiscard]] int TrackIntervalAt(int position);
[[nodiscard]] int TrackScaleAt(int position);

} // namespace quorlan
