#pragma once
// A named event: a change counter in a small shared file. Signalling bumps
// the counter and wakes every waiter; a wait returns when a counter changed
// since this object last looked at it. The object looks when it waits, and
// when it signals the event itself, so it is never woken by its own signal
// and misses nobody else's. Like a block, an event lasts while some process
// holds it open, so "does it exist?" stays right after a holder crashed.

#include "platform/WinTypes.h"
#include "platform/sync/Futex.h"
#include "platform/sync/HeldMapping.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t MAXIMUM_WAIT_OBJECTS = 64;

// What an object saw of one life of an event, to carry over to a later
// opening of the same event.
struct EventMark {
    std::uint64_t instance = 0;
    std::uint32_t seen = 0;
};

class NamedEvent {
public:
    // Opens the event, making it when nobody holds it; this object's first
    // look is now. Nothing, with the last error set, on failure.
    [[nodiscard]] static std::optional<NamedEvent> open(std::string_view name,
                                                        const WaitLimit& limit = kObjectGuardWaitMs);
    // True while some process holds the event open; makes nothing, so that
    // asking whether a program runs never looks like one starting.
    [[nodiscard]] static bool exists(std::string_view name);
    // The file of the event of that name.
    [[nodiscard]] static std::string filePath(std::string_view name);

    [[nodiscard]] const std::string& name() const { return m_name; }
    // False when some other holder had the event open already.
    [[nodiscard]] bool created() const { return m_mapping->created(); }

    void signal();

    // Another look through this same opening: it keeps the event open as
    // long as this one does, and starts from what this one has seen.
    [[nodiscard]] NamedEvent share() const;
    // Takes over what a share of this opening has seen, when it saw further.
    void catchUp(const NamedEvent& share);

    [[nodiscard]] EventMark mark() const { return {instance(), m_seen}; }
    // Takes over what an earlier opening saw of this same life of the event;
    // a mark of an event that has since ended and been made anew is ignored.
    void resume(const EventMark& mark);

private:
    friend DWORD waitForEvents(std::span<NamedEvent* const> events, bool waitAll, DWORD timeoutMs,
                               FutexWaitMethod method);

    // Counts a wait asleep on each of the events, from before its first look
    // at their counters to its end, so that a signal knows whom to wake.
    class Sleepers {
    public:
        explicit Sleepers(std::span<NamedEvent* const> events);
        ~Sleepers();
        Sleepers(const Sleepers&) = delete;
        Sleepers& operator=(const Sleepers&) = delete;

    private:
        std::span<NamedEvent* const> m_events;
    };

    NamedEvent(std::shared_ptr<const HeldMapping> mapping, std::string_view name, std::uint32_t seen);
    [[nodiscard]] std::uint32_t* counter() const;
    [[nodiscard]] std::uint32_t current() const;
    [[nodiscard]] std::uint64_t instance() const;

    std::shared_ptr<const HeldMapping> m_mapping;
    std::string m_name;
    std::uint32_t m_seen;
};

// Waits until one of the events changed since it was last looked at (with
// waitAll, until every one did), at most timeoutMs (INFINITE: no limit).
// Returns WAIT_OBJECT_0 + the lowest index that changed (WAIT_OBJECT_0 for
// all), WAIT_TIMEOUT, or WAIT_FAILED with the last error set (87 for no
// events or more than MAXIMUM_WAIT_OBJECTS). The events reported are looked
// at; the others keep what they saw.
[[nodiscard]] DWORD waitForEvents(std::span<NamedEvent* const> events, bool waitAll, DWORD timeoutMs);
// The same with a chosen way of sleeping on several events at once.
[[nodiscard]] DWORD waitForEvents(std::span<NamedEvent* const> events, bool waitAll, DWORD timeoutMs,
                                  FutexWaitMethod method);

} // namespace platform
