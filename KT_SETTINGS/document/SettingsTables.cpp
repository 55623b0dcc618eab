/*
 * Converts between setting values and positions in fixed tables. The list conversions share three
 * helpers: entryAt gives nothing for an index outside the table, indexOf returns the miss value
 * its caller chose, and clampedEntry pulls a position into range. SnapToTable and FindSpeedIndex
 * take their table from the caller, and SnapToTable relies on ascending order.
 */
#include "KT_SETTINGS/document/SettingsTables.h"

#include "common/SmallHelpers.h"

#include <algorithm>
#include <cstdlib>

namespace quorlan {
namespace {

constexpr std::array<int, 5> kDisplayCodes{1, 2, 4, 9, 11};
constexpr std::array<int, 6> kLanguageCodes{0, 1, 3, 4, 5, 6};

template <class Table> std::optional<int> entryAt(const Table& table, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        return std::nullopt;
    return static_cast<int>(table[static_cast<std::size_t>(index)]);
}

template <class Table> int indexOf(const Table& table, int value, int missing) {
    const auto found = std::find(table.begin(), table.end(), value);
    return found == table.end() ? missing : static_cast<int>(found - table.begin());
}

// The table must not be empty: std::clamp would get an upper bound of -1, below its lower one.
template <class Table> int clampedEntry(const Table& table, int position) {
    return table[static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(table.size()) - 1))];
}

} // namespace

unsigned SnapToTable(unsigned value, std::span<const unsigned> table) {
    if (value == 0)
        return 0;
    // With kWarningSpeedsKmh, 5 stays 5 because 50 is an entry.
    if (value < 10 && std::find(table.begin(), table.end(), 10 * value) != table.end())
        return value;
    unsigned result = value;
    // With kWarningSpeedsKmh, 54 and 55 both lie between 50 and 60, whose midpoint is 55: 54
    // becomes 50 and 55 becomes 60.
    for (std::size_t k = 1; k < table.size(); ++k) {
        const unsigned a = table[k - 1];
        const unsigned b = table[k];
        if (a <= value && value <= b) {
            const auto mid = static_cast<unsigned>(RoundTo(a + (b - a) * 0.5, 0));
            if (value >= mid)
                result = b;
            else if (value > 10)
                result = a;
        }
        // The last entry below the value wins, so 200 ends as 130 in kWarningSpeedsKmh.
        if (b < value)
            result = b;
    }
    return result;
}

int FindSpeedIndex(int value, std::span<const unsigned> table) {
    // In kMuteSpeedsKmh, 46 finds 50 at index 2, but 45 is exactly 5 away and gives 0, the same as
    // a match on the first entry.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (std::abs(static_cast<int>(table[i]) - value) < 5)
            return static_cast<int>(i);
    return 0;
}

int SnapPercentPosition(int position) {
    return 10 * static_cast<int>(RoundTo(position * 0.1, 0));
}

int TimeZoneIndex(int offset) {
    // Offset 0 is found at 25 and becomes 26. Other repeated offsets give their first entry, so
    // index 7 (-28) comes back as 5.
    const int index = indexOf(kTimeZoneOffsets, offset, 0);
    // The list names GMT twice; the device's zero is the second, London.
    return offset == 0 ? index + 1 : index;
}

std::optional<int> TimeZoneOffset(int index) {
    return entryAt(kTimeZoneOffsets, index);
}

std::optional<int> DisplayIndexToCode(int index) {
    return entryAt(kDisplayCodes, index);
}

int DisplayCodeToIndex(int code) {
    return indexOf(kDisplayCodes, code, -1);
}

std::optional<int> LanguageCodeToIndex(int code) {
    // No position is negative, so -1 can stand for a miss, while 0 is the place of code 0.
    const int index = indexOf(kLanguageCodes, code, -1);
    return index < 0 ? std::nullopt : std::optional<int>(index);
}

std::optional<int> LanguageIndexToCode(int index) {
    return entryAt(kLanguageCodes, index);
}

// An unknown interval gives 0, which is also the position of 240.
int TrackIntervalIndex(int interval) {
    return indexOf(kTrackIntervals, interval, 0);
}

int TrackScaleIndex(int scale) {
    return indexOf(kTrackScales, scale, 0);
}

int TrackIntervalAt(int position) {
    return clampedEntry(kTrackIntervals, position);
}

int TrackScaleAt(int position) {
    return clampedEntry(kTrackScales, position);
}

const char* ChipName(LONG version) {
    // The labels are character codes compared with a number: 32, 34 and 35 in ASCII.
    switch (version) {
    case ' ':
        return "2e";
    case '"':
        return "LP";
    case '#':
        return "LP2";
    default:
        return "undefined";
    }
}

} // namespace quorlan
