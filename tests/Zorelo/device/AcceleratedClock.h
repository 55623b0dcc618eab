#pragma once
// A clock that runs a number of times faster than the wall clock, for tests
// where several threads sleep and time out on the program's clock at once:
// the program's seconds and pauses shrink alike, so their order stays real.

#include "platform/clock/Clock.h"

#include <chrono>
#include <thread>

namespace device_testing {

class AcceleratedClock final : public platform::Clock {
public:
    static constexpr int kFactor = 10;

    [[nodiscard]] std::time_t now() const override {
        const auto elapsed = std::chrono::steady_clock::now() - m_started;
        return m_start + std::chrono::duration_cast<std::chrono::seconds>(elapsed * kFactor).count();
    }
    void sleepFor(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(duration) /
                                    kFactor);
    }

private:
    std::time_t m_start = 1797318000; // 2026/12/15 07:00:00 UTC
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
};

} // namespace device_testing
