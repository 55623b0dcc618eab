/*
 * Looks for an argument equal to one of four fixed switches; "/map" does not count, and no
 * arguments give false.
 */
#include "KT_SETTINGS/document/QuorlanSwitches.h"

#include <algorithm>
#include <array>

bool IsDatabaseModeRequested(std::span<const std::string> arguments) {
    constexpr std::array<const char*, 4> kSwitches{"/a", "/A", "/m", "/M"};
    return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
        return std::find(kSwitches.begin(), kSwitches.end(), argument) != kSwitches.end();
    });
}
