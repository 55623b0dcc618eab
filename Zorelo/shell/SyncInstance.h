#pragma once
// One sync program per user: the running one holds a write lock of its
// instance file in the user's private folder of named objects, and keeps its
// process id in the file. The lock belongs to the open file (an OFD lock), so
// the kernel lets go of it when its process dies and a crashed program never
// blocks the next; anyone may ask for it without taking anything, so a start
// never meets the asker.
//
// A start counts the stop requests and claims the instance in the instance's
// turn, and a stop request asks and raises in it: each either sees the other
// or is seen by it.

#include "platform/WinTypes.h"
#include "platform/fs/UniqueFd.h"
#include "platform/sync/NamedLock.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class SyncInstanceLock {
public:
    explicit SyncInstanceLock(platform::UniqueFd lockedFile) : m_lockedFile(std::move(lockedFile)) {}

private:
    platform::UniqueFd m_lockedFile;
};

struct SyncInstanceClaim {
    std::optional<SyncInstanceLock> lock;
    // Why there is no lock: 0 while another sync program holds it, else the
    // system's error for the folder or its file.
    DWORD error = 0;

    explicit operator bool() const { return lock.has_value(); }
};

// Held only for a few steps; a holder that is stopped or hung keeps nobody
// longer than this, who then goes on without the turn.
inline constexpr std::chrono::milliseconds kSyncInstanceTurnWait{10000};

class SyncInstanceTurn {
public:
    // Waits up to the time-out for the turn.
    explicit SyncInstanceTurn(std::chrono::milliseconds wait);

    [[nodiscard]] bool held() const { return m_hold.has_value(); }
    // Why it is not held: WAIT_TIMEOUT while another keeps it, else the system's error.
    [[nodiscard]] DWORD error() const { return m_error; }
    // Where it is not held, waits up to the time-out for it once more; whether it is held.
    bool take(std::chrono::milliseconds wait);
    void release() { m_hold.reset(); }

private:
    std::unique_ptr<platform::NamedLock> m_lock;
    std::optional<platform::NamedLockHold> m_hold;
    DWORD m_error = 0;
};

// Claims the instance and writes this process's id into its file.
[[nodiscard]] SyncInstanceClaim acquireSyncInstance();

enum class SyncInstanceState {
    NoneRuns,
    Runs,
    // Claimed, but the file names no process that runs: a claimant between its
    // claim and its write, where the file is empty or still names the one before.
    Claiming,
    Unknown,
};

struct SyncInstanceAnswer {
    SyncInstanceState state = SyncInstanceState::NoneRuns;
    // Runs: a pidfd of the running program's process, taken while it held its claim.
    platform::UniqueFd process{};
    // Runs without a pidfd: the instance file, whose claim is asked until it goes,
    // and the errno of the pidfd that could not be had.
    platform::UniqueFd claim{};
    int processErrno = 0;
    // Unknown: the system's reason.
    DWORD error = 0;
};

// Whether a sync program holds its instance; asked without taking anything.
[[nodiscard]] SyncInstanceAnswer askSyncInstance();

enum class SyncInstanceEnd { Ended, Runs, Unknown };
// Waits up to the time-out for the program of a Runs answer to end: for its
// process, or where there is no pidfd for its claim to go. Unknown sets the
// last error.
[[nodiscard]] SyncInstanceEnd waitForSyncInstanceEnd(const SyncInstanceAnswer& running,
                                                     std::chrono::milliseconds timeout);

// Where the instance file is or would be, to name it when it cannot be used.
[[nodiscard]] std::string syncInstanceFilePath();
// The same for the file of the instance's turn.
[[nodiscard]] std::string syncInstanceTurnFilePath();
