#pragma once
// The one source of wall-clock seconds and of sleeps, so that tests can
// drive time instead of waiting for it.

#include <chrono>
#include <ctime>
#include <functional>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970.
    [[nodiscard]] virtual std::time_t now() const = 0;
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

// The clock in use: the system's, unless a test installed another.
[[nodiscard]] Clock& clock();
// Installs a clock for the whole process; nullptr restores the system's.
void setClock(Clock* replacement);

// A clock that moves only when told to, or when something sleeps on it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::time_t start) : m_now(start) {}

    [[nodiscard]] std::time_t now() const override { return m_now; }
    void sleepFor(std::chrono::milliseconds duration) override;

    void advance(std::chrono::seconds by) { m_now += by.count(); }
    void set(std::time_t to) { m_now = to; }
    // Called after every sleep with that sleep's length.
    void onSleep(std::function<void(std::chrono::milliseconds)> hook) { m_onSleep = std::move(hook); }

private:
    std::time_t m_now;
    std::chrono::milliseconds m_pending{0};
    std::function<void(std::chrono::milliseconds)> m_onSleep;
};

// Installs a clock for the lifetime of a scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& replacement) { setClock(&replacement); }
    ~ScopedClock() { setClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace platform
