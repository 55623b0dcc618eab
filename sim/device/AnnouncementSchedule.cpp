/*
 * Keeps the time of the next announcement: next() tells the caller how long to sleep, and due()
 * decides and moves the time on.
 */
#include "sim/device/AnnouncementSchedule.h"

namespace sim {

AnnouncementSchedule::AnnouncementSchedule(bool enabled, std::chrono::milliseconds interval,
                                           Clock::time_point first)
    : m_enabled(enabled), m_interval(interval), m_next(first) {}

std::optional<AnnouncementSchedule::Clock::time_point> AnnouncementSchedule::next(bool announcing) const {
    if (!m_enabled || !announcing)
        return std::nullopt;
    return m_next;
}

bool AnnouncementSchedule::due(bool announcing, Clock::time_point now) {
    // A session that just ended announces again after one interval.
    if (announcing && !m_wasAnnouncing)
        m_next = now + m_interval;
    m_wasAnnouncing = announcing;
    if (!m_enabled || !announcing || now < m_next)
        return false;
    // Counts from now, so a call 300 ms late shifts the series instead of sending a burst.
    m_next = now + m_interval;
    return true;
}

} // namespace sim
