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
#include <sys/types.h>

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
    // Why it is not held: ERROR_TIMEOUT while another keeps it or its guard, else the system's error.
    [[nodiscard]] DWORD error() const { return m_error; }
    // The file it could not be had at: the one a wait ran out on, else the turn's own.
    [[nodiscard]] const std::string& file() const { return m_file; }
    // Where it is not held, waits up to the time-out for it once more; whether it is held.
    bool take(std::chrono::milliseconds wait);
    void release() { m_hold.reset(); }

private:
    std::unique_ptr<platform::NamedLock> m_lock;
    std::optional<platform::NamedLockHold> m_hold;
    DWORD m_error = 0;
    std::string m_file;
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
    // Runs: the instance file, whose claim is asked while the program is waited
    // for, and the process id the file named while it was claimed.
    platform::UniqueFd claim{};
    pid_t pid = 0;
    // Runs: a pidfd of that process, or where none could be had, the errno why.
    platform::UniqueFd process{};
    int processErrno = 0;
    // Unknown: the system's reason.
    DWORD error = 0;
};

// Whether a sync program holds its instance; asked without taking anything.
[[nodiscard]] SyncInstanceAnswer askSyncInstance();

enum class SyncInstanceEnd {
    Ended,
    Runs,
    // The claim stays, but the file names another process than the one held, or
    // the one held ended: it was not the claimant's, which is asked for again.
    AskAgain,
    Unknown,
};
// Waits up to the deadline for the program of a Runs answer to end: its claim
// gone, and where the process held is the one the file names, that process
// ended. Unknown sets the last error.
[[nodiscard]] SyncInstanceEnd waitForSyncInstanceEnd(const SyncInstanceAnswer& running,
                                                     std::chrono::steady_clock::time_point deadline);

// Where the instance file is or would be, to name it when it cannot be used.
[[nodiscard]] std::string syncInstanceFilePath();
