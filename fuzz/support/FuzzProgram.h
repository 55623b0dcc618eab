#pragma once
// The running program as every fuzz target needs it: private folders for the
// registry store and the named objects, a program log that holds one input's
// lines at most, every trace level on (so that logging outside bytes is
// driven too), and a clock that moves only when something sleeps on it, so
// that a time-out costs nothing and a real hang stands out.

#include "platform/clock/Clock.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <memory>

namespace fuzzing {

class FuzzProgram {
public:
    // Made on first use, for the life of the process.
    static FuzzProgram& instance();

    // Before each input: the log emptied and the clock back at its start.
    void beginInput();

    [[nodiscard]] testing_support::TestApplication& application() { return *m_application; }
    [[nodiscard]] platform::ManualClock& clock() { return m_clock; }
    [[nodiscard]] const std::string& folder() const { return m_folder.path(); }

private:
    // Points TMPDIR at memory before any folder is made: a file system that
    // writes the log back to disk on every emptying slows a run tenfold.
    struct InMemoryTemp {
        InMemoryTemp();
    };

    FuzzProgram();

    InMemoryTemp m_inMemoryTemp;
    testing_support::TempFolder m_folder;
    std::unique_ptr<testing_support::TestApplication> m_application;
    platform::ManualClock m_clock;
    platform::ScopedClock m_useClock{m_clock};
};

} // namespace fuzzing
