#pragma once
// One sync program per user: the running one holds a write lock of its
// instance file in the user's private folder of named objects, and records
// in the file who claimed: its process (id and start time) and the count of
// stop requests it took as it claimed. The lock belongs to the open file (an
// OFD lock), so the kernel lets go of it when its process dies and a crashed
// program never blocks the next; anyone may ask for it without taking
// anything, so a start never meets the asker.
//
// A start counts the stop requests and claims the instance in the instance's
// turn, and a stop request asks and raises in it: each either sees the other
// or is seen by it.

#include "platform/WinTypes.h"
#include "platform/fs/UniqueFd.h"
#include "platform/process/ProcessEnd.h"
#include "platform/sync/NamedLock.h"
#include "platform/sync/WaitTimeout.h"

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

// Every wait of a start before it runs, and of a stop request until its
// request is raised, ends by one deadline this long after the first began:
// a peer stopped or hung in the turn, a guard or the store's lock costs no
// more than this in all, after which the start or the request goes on
// without it where it can.
inline constexpr std::chrono::milliseconds kSyncInstanceStepsWait{10000};

class SyncInstanceTurn {
public:
    // Waits up to the limit for the turn.
    explicit SyncInstanceTurn(const platform::WaitLimit& limit);

    [[nodiscard]] bool held() const { return m_hold.has_value(); }
    // Why it is not held: ERROR_TIMEOUT while another keeps it or its guard, else the system's error.
    [[nodiscard]] DWORD error() const { return m_error; }
    // The file it could not be had at: the one a wait ran out on, else the turn's own.
    [[nodiscard]] const std::string& file() const { return m_file; }
    // Where it is not held, waits up to the limit for it once more, opening
    // it anew where it could not be opened before; whether it is held.
    bool take(const platform::WaitLimit& limit);
    void release() { m_hold.reset(); }

private:
    [[nodiscard]] bool open(const platform::WaitLimit& limit);

    std::unique_ptr<platform::NamedLock> m_lock;
    std::optional<platform::NamedLockHold> m_hold;
    DWORD m_error = 0;
    std::string m_file;
};

// Claims the instance and records this process and the stop requests it
// counted, in one write under the claim.
[[nodiscard]] SyncInstanceClaim acquireSyncInstance(DWORD stopRequestsCounted);

// Who holds the claim, as its record says.
struct SyncInstanceClaimant {
    platform::process::ProcessIdentity process;
    DWORD stopRequestsCounted = 0;
};

enum class SyncInstanceState {
    NoneRuns,
    Runs,
    // Claimed, but the file records no process that runs with the start time
    // it gives: a claimant between its claim and its write, where the file is
    // empty or still names the one before, or a file that somebody else wrote.
    Claiming,
    Unknown,
};

struct SyncInstanceAnswer {
    SyncInstanceState state = SyncInstanceState::NoneRuns;
    // Runs: the claimant.
    SyncInstanceClaimant claimant{};
    // Unknown: the system's reason.
    DWORD error = 0;
};

// Whether a sync program holds its instance; asked without taking anything.
[[nodiscard]] SyncInstanceAnswer askSyncInstance();

// The claimant that the record names, claimed or not, where its process
// still lives with the start time given: a claimant that let go of its claim
// stays in its record until the next one writes.
[[nodiscard]] std::optional<SyncInstanceClaimant> lastSyncInstanceClaimant();

// Where the instance file is or would be, to name it when it cannot be used.
[[nodiscard]] std::string syncInstanceFilePath();
