#pragma once
// A program with a log of its own, so that device routines log into a file
// the test can read instead of reporting a missing log.

#include "common/Utility.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <string>

namespace device_testing {

// Every level written, the previous level restored afterwards.
class ProgramLogFixture : public testing::Test {
protected:
    ProgramLogFixture() { StoreTraceLevel(TRACE_DEBUG4); }
    ~ProgramLogFixture() override { StoreTraceLevel(m_previousLevel); }

    // What was logged since the last call.
    std::string takeLog() {
        const std::string whole = m_program.logText();
        std::string fresh = whole.substr(m_logRead);
        m_logRead = whole.size();
        return fresh;
    }

private:
    int m_previousLevel = CurrentTraceLevel();
    testing_support::TestApplication m_program;
    size_t m_logRead = m_program.logText().size();
};

} // namespace device_testing
