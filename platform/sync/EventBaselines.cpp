/*
 * A mark kept by name is handed to the next opening, whose resume() ignores it if the event was
 * made anew since.
 */
#include "platform/sync/EventBaselines.h"

namespace platform {

void EventBaselines::restore(NamedEvent& event) const {
    const std::lock_guard hold(m_mutex);
    if (const auto found = m_marks.find(event.name()); found != m_marks.end())
        event.resume(found->second);
}

void EventBaselines::remember(const NamedEvent& event) {
    const std::lock_guard hold(m_mutex);
    m_marks.insert_or_assign(event.name(), event.mark());
}

} // namespace platform
