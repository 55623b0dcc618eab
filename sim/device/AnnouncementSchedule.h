#pragma once
// When the device announces itself next: while it waits for a host, one
// interval after the other, starting when a host opens the line.

#include <chrono>
#include <optional>

namespace sim {

class AnnouncementSchedule {
public:
    using Clock = std::chrono::steady_clock;

    AnnouncementSchedule(bool enabled, std::chrono::milliseconds interval, Clock::time_point first);

    [[nodiscard]] std::optional<Clock::time_point> next(bool announcing) const;
    // Whether an announcement goes out now; counts it when it does.
    [[nodiscard]] bool due(bool announcing, Clock::time_point now);

private:
    bool m_enabled;
    std::chrono::milliseconds m_interval;
    Clock::time_point m_next;
    bool m_wasAnnouncing = true;
};

} // namespace sim
