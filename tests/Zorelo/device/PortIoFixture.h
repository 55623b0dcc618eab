#pragma once
// A program with a log the test reads back, a clock the test drives, and a
// private configuration folder (event reports look up the registry).

#include "common/Utility.h"
#include "platform/clock/Clock.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace device_testing {

class PortIoFixture : public testing::Test {
protected:
    static constexpr std::time_t kStart = 1797318000; // 2026/12/15 07:00:00 UTC

    PortIoFixture() {
        setenv("XDG_CONFIG_HOME", environment.root().path().c_str(), 1);
        platform::registry::closeAllConnections();
        StoreTraceLevel(TRACE_INFO);
        (void)takeLog();
    }
    ~PortIoFixture() override {
        StoreTraceLevel(m_previousLevel);
        platform::registry::closeAllConnections();
        unsetenv("XDG_CONFIG_HOME");
    }

    // What was logged since the last call.
    std::string takeLog() {
        const std::string whole = application.logText();
        std::string fresh = whole.substr(std::min(m_logRead, whole.size()));
        m_logRead = whole.size();
        return fresh;
    }

    testing_support::IsolatedEnvironment environment;
    platform::ManualClock clock{kStart};
    platform::ScopedClock useClock{clock};
    testing_support::TestApplication application;

private:
    int m_previousLevel = CurrentTraceLevel();
    size_t m_logRead = 0;
};

} // namespace device_testing
