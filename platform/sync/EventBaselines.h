#pragma once
// What one user of named events has seen of each event, by name, while the
// events themselves are closed between uses: a user that opens an event for
// every signal and every wait still misses no change that another process
// made in between, as long as the event lived on.

#include "platform/sync/NamedEvent.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace platform {

class EventBaselines {
public:
    // Gives a freshly opened event what was seen of it before, if anything.
    void restore(NamedEvent& event) const;
    // Keeps what the event has seen now.
    void remember(const NamedEvent& event);

private:
    mutable std::mutex m_mutex;
    std::map<std::string, EventMark, std::less<>> m_marks;
};

} // namespace platform
