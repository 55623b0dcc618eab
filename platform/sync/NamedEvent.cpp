#include "platform/sync/NamedEvent.h"

#include "platform/errors/Win32Errors.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <sys/random.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr HeldFileKinds kEventFiles{"event", "event-guard"};

// The event's file: the futex word, then the id of this life of the event.
constexpr std::size_t kCounterOffset = 0;
constexpr std::size_t kInstanceOffset = 8;
constexpr std::size_t kEventFileSize = 16;

std::uint64_t newInstanceId() {
    std::uint64_t id = 0;
    if (getrandom(&id, sizeof id, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof id))
        id = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             (static_cast<std::uint64_t>(getpid()) << 40);
    return id;
}

void stampInstance(std::span<BYTE> bytes) {
    const std::uint64_t id = newInstanceId();
    std::memcpy(bytes.data() + kInstanceOffset, &id, sizeof id);
}

std::uint32_t* counterIn(const HeldMapping& mapping) {
    return reinterpret_cast<std::uint32_t*>(mapping.bytes().data() + kCounterOffset);
}

} // namespace

std::optional<NamedEvent> NamedEvent::open(std::string_view name) {
    auto mapping = HeldMapping::open(kEventFiles, name, kEventFileSize, &stampInstance);
    if (!mapping)
        return std::nullopt;
    if (mapping->bytes().size() < kEventFileSize) {
        setLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    auto held = std::make_shared<const HeldMapping>(std::move(*mapping));
    const std::uint32_t now = std::atomic_ref(*counterIn(*held)).load(std::memory_order_acquire);
    return NamedEvent(std::move(held), name, now);
}

bool NamedEvent::exists(std::string_view name) {
    return HeldMapping::isHeld(kEventFiles, name);
}

NamedEvent::NamedEvent(std::shared_ptr<const HeldMapping> mapping, std::string_view name, std::uint32_t seen)
    : m_mapping(std::move(mapping)), m_name(name), m_seen(seen) {}

void NamedEvent::signal() {
    m_seen = std::atomic_ref(*counter()).fetch_add(1, std::memory_order_acq_rel) + 1;
    futexWakeAll(counter());
}

NamedEvent NamedEvent::share() const {
    return NamedEvent(m_mapping, m_name, m_seen);
}

void NamedEvent::catchUp(const NamedEvent& share) {
    // Counts wrap: "further" is less than half the way round.
    if (share.m_mapping == m_mapping && static_cast<std::int32_t>(share.m_seen - m_seen) > 0)
        m_seen = share.m_seen;
}

void NamedEvent::resume(const EventMark& mark) {
    if (mark.instance == instance())
        m_seen = mark.seen;
}

std::uint32_t* NamedEvent::counter() const {
    return counterIn(*m_mapping);
}

std::uint32_t NamedEvent::current() const {
    return std::atomic_ref(*counter()).load(std::memory_order_acquire);
}

std::uint64_t NamedEvent::instance() const {
    std::uint64_t id = 0;
    std::memcpy(&id, m_mapping->bytes().data() + kInstanceOffset, sizeof id);
    return id;
}

} // namespace platform
