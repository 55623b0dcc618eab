#pragma once
// The desktop tests' waits: the toolkit's events run until what a program
// does has happened, for as long as a busy machine may take.

#include "tests/support/Patience.h"

#include <QTest>

namespace desktop_testing {

// The suite's patience in the toolkit's milliseconds.
inline constexpr int kPatienceMilliseconds = static_cast<int>(testing_support::kPatience.count());

// Whether the condition held before the patience ran out.
template <class Condition> [[nodiscard]] bool waitUntil(Condition condition) {
    return QTest::qWaitFor(condition, kPatienceMilliseconds);
}

} // namespace desktop_testing
