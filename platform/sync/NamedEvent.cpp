#include "platform/sync/NamedEvent.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/sync/SyncFolder.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <sys/random.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr HeldFileKinds kEventFiles{"event", "event-guard"};

// The event's file: the futex word, the number of waits asleep on it, then
// the id of this life of the event.
constexpr std::size_t kCounterOffset = 0;
constexpr std::size_t kSleepersOffset = 4;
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

std::uint32_t* wordIn(const HeldMapping& mapping, std::size_t offset) {
    return reinterpret_cast<std::uint32_t*>(mapping.bytes().data() + offset);
}

} // namespace

std::optional<NamedEvent> NamedEvent::open(std::string_view name, const WaitLimit& limit) {
    auto mapping = HeldMapping::open(kEventFiles, name, kEventFileSize, &stampInstance, nullptr, limit);
    if (!mapping)
        return std::nullopt;
    if (mapping->bytes().size() < kEventFileSize) {
        setLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    auto held = std::make_shared<const HeldMapping>(std::move(*mapping));
    const std::uint32_t now = std::atomic_ref(*wordIn(*held, kCounterOffset)).load();
    return NamedEvent(std::move(held), name, now);
}

bool NamedEvent::exists(std::string_view name) {
    return HeldMapping::isHeld(kEventFiles, name);
}

std::string NamedEvent::filePath(std::string_view name) {
    return joinPath(syncObjectFolderPath(), syncObjectFileName(kEventFiles.object, name));
}

NamedEvent::NamedEvent(std::shared_ptr<const HeldMapping> mapping, std::string_view name, std::uint32_t seen)
    : m_mapping(std::move(mapping)), m_name(name), m_seen(seen) {}

void NamedEvent::signal() {
    // Sequentially consistent, as a wait counts itself asleep before it looks
    // at the counter: either it sees this change or this sees it asleep.
    m_seen = std::atomic_ref(*counter()).fetch_add(1) + 1;
    // A wake is a system call; with nobody asleep there is nobody to wake.
    if (std::atomic_ref(*wordIn(*m_mapping, kSleepersOffset)).load() != 0)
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
    return wordIn(*m_mapping, kCounterOffset);
}

std::uint32_t NamedEvent::current() const {
    return std::atomic_ref(*counter()).load();
}

// A process that dies asleep leaves its count behind: signals then only wake in vain.
NamedEvent::Sleepers::Sleepers(std::span<NamedEvent* const> events) : m_events(events) {
    for (NamedEvent* event : m_events)
        std::atomic_ref(*wordIn(*event->m_mapping, kSleepersOffset)).fetch_add(1);
}

NamedEvent::Sleepers::~Sleepers() {
    for (NamedEvent* event : m_events)
        std::atomic_ref(*wordIn(*event->m_mapping, kSleepersOffset)).fetch_sub(1);
}

std::uint64_t NamedEvent::instance() const {
    std::uint64_t id = 0;
    std::memcpy(&id, m_mapping->bytes().data() + kInstanceOffset, sizeof id);
    return id;
}

} // namespace platform
