#pragma once
// The moment the clock tests start from: 2026/12/15 07:00:00 UTC, a Tuesday.

#include <ctime>

namespace testing_support {

inline constexpr std::time_t kTuesdayMorning = 1797318000;

} // namespace testing_support
