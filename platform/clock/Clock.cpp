/*
 * Sends every request for the time through one atomic pointer, which starts at the system clock
 * and can be swapped for the whole process.
 */
#include "platform/clock/Clock.h"

#include <atomic>
#include <thread>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    [[nodiscard]] std::time_t now() const override { return std::time(nullptr); }
    void sleepFor(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};

SystemClock g_systemClock;
std::atomic<Clock*> g_clock{&g_systemClock};

} // namespace

Clock& clock() {
    return *g_clock.load(std::memory_order_acquire);
}

void setClock(Clock* replacement) {
    // Only the pointer is kept, so the replacement must outlive its use. Release pairs with the
    // acquire in clock().
    g_clock.store(replacement ? replacement : &g_systemClock, std::memory_order_release);
}

void ManualClock::sleepFor(std::chrono::milliseconds duration) {
    // Whole seconds carry into the time; the rest waits for the next sleep.
    m_pending += duration;
    // Two sleeps of 600 ms: the first moves nothing, the second makes 1200, adds one second and
    // leaves 200 pending.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(m_pending);
    m_now += seconds.count();
    m_pending -= seconds;
    if (m_onSleep)
        m_onSleep(duration);
}

} // namespace platform
