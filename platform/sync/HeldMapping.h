#pragma once
// A named file mapped MAP_SHARED that exists while some process holds it:
// every holder keeps a shared flock on the file, and the opener that finds
// no other holder makes it anew, zero-filled. Used by blocks and events.

#include "platform/WinTypes.h"
#include "platform/fs/UniqueFd.h"
#include "platform/sync/ObjectSecurity.h"
#include "platform/sync/WaitTimeout.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The two files of one kind of held object: the object itself, and the guard
// that lets one opener at a time decide whether it is the first.
struct HeldFileKinds {
    std::string_view object;
    std::string_view guard;
};

// How long an opener waits for the guard and for its shared hold of the
// object's file. Both are held for a few steps only, so a holder that is
// stopped or hung keeps nobody longer than this; the opening then fails
// with ERROR_TIMEOUT.
inline constexpr std::chrono::milliseconds kObjectGuardWait{10000};
inline constexpr DWORD kObjectGuardWaitMs = static_cast<DWORD>(kObjectGuardWait.count());

class HeldMapping {
public:
    // Called on a freshly made object while the guard is still held, so that
    // no other opener sees it before it is set up.
    using Initialiser = void (*)(std::span<BYTE> bytes);

    // Opens the object, making it with `size` zero bytes (and the initialiser)
    // when no process holds it; an existing object keeps its size. Nothing,
    // with the last error set, on failure; a new object of size 0 is refused (87).
    // Where a wait ran out (ERROR_TIMEOUT), timedOutFile gets the file it waited for.
    // Both waits end by the one deadline of the limit.
    [[nodiscard]] static std::optional<HeldMapping> open(const HeldFileKinds& kinds, std::string_view name,
                                                         std::size_t size, Initialiser initialise = nullptr,
                                                         std::string* timedOutFile = nullptr,
                                                         const WaitLimit& limit = kObjectGuardWaitMs);

    // True while some process holds the object; looks without making or
    // holding anything. False, with the last error set, when it cannot tell.
    [[nodiscard]] static bool isHeld(const HeldFileKinds& kinds, std::string_view name);

    ~HeldMapping();
    HeldMapping(HeldMapping&& other) noexcept;
    HeldMapping& operator=(HeldMapping&& other) noexcept;
    HeldMapping(const HeldMapping&) = delete;
    HeldMapping& operator=(const HeldMapping&) = delete;

    [[nodiscard]] std::span<BYTE> bytes() const { return {m_view, m_size}; }
    [[nodiscard]] bool created() const { return m_created; }
    // The mode the object's file had when it granted more than its owner's
    // reading and writing and was narrowed to that; 0 when it was not.
    [[nodiscard]] mode_t narrowedFrom() const { return m_narrowedFrom; }
    // The owner and mode of the object's file, as ObjectSecurity reads and applies them.
    [[nodiscard]] std::optional<ObjectSecurity> security() const { return readObjectSecurity(m_fd.get()); }
    [[nodiscard]] bool setSecurity(const ObjectSecurity& security) const {
        return applyObjectSecurity(m_fd.get(), security);
    }

private:
    HeldMapping(UniqueFd fd, BYTE* view, std::size_t size, bool created, mode_t narrowedFrom);
    void unmap();

    UniqueFd m_fd;
    BYTE* m_view = nullptr;
    std::size_t m_size = 0;
    bool m_created = false;
    mode_t m_narrowedFrom = 0;
};

} // namespace platform
