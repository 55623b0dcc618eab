#pragma once
// How long a test waits for what a program does: enough for a busy machine,
// and spent whole only when the program never does it.

#include <chrono>

namespace testing_support {

inline constexpr std::chrono::milliseconds kPatience{60'000};

} // namespace testing_support
