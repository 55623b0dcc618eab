#pragma once
// How long the message tests wait for a message that must come, and for one that must not.

#include <chrono>

namespace testing_support {

inline constexpr std::chrono::seconds kArrival{5};
inline constexpr std::chrono::milliseconds kAbsence{50};

} // namespace testing_support
