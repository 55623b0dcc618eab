/*
 * Claims the single running instance by locking a file, and lets others learn who holds it.
 * acquireSyncInstance takes the lock first and then writes the record; askSyncInstance tests the
 * lock, reads the record and tests the lock again, so that both must agree before a claimant is
 * named. SyncInstanceTurn is a separate named lock that callers hold around these steps, as
 * neither function takes it itself. Failures travel through the platform's last error, which is
 * read before another call can replace it.
 */
#include "Zorelo/shell/SyncInstance.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/WriteAll.h"
#include "platform/sync/SyncFolder.h"

#include <charconv>
#include <string_view>
#include <unistd.h>

namespace {

constexpr const char* kInstanceKind = "instance";
constexpr const char* kInstanceName = "TorvaSync";
constexpr const char* kTurnName = "TorvaSyncInstance_Turn";
// The record: "<process id> <start time> <stop requests counted>\n" in decimal.
constexpr std::size_t kLongestRecord = 64;

SyncInstanceClaim refused() {
    return {std::nullopt, platform::lastError()};
}

SyncInstanceAnswer unknown() {
    return {.state = SyncInstanceState::Unknown, .error = platform::lastError()};
}

// Call only while holding the file's lock, as the old record is destroyed before the new one is
// written. A failure in between leaves an empty or partial record.
bool writeRecord(int fd, DWORD stopRequestsCounted) {
    const std::optional<platform::process::ProcessIdentity> self = platform::process::identityOf(::getpid());
    if (!self) {
        platform::setLastErrorFromErrno();
        return false;
    }
    const std::string record = std::to_string(self->pid) + ' ' + std::to_string(self->startTime) + ' ' +
                               std::to_string(stopRequestsCounted) + '\n';
    // Truncating first keeps the tail of a longer, older record from surviving behind a shorter
    // new one.
    if (::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 && platform::writeAll(fd, record))
        return true;
    platform::setLastErrorFromErrno();
    return false;
}

// Reads one field and the character after it; false where there is no such field.
template <typename Number> bool readField(std::string_view& text, Number& value, char after) {
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end is checked before the following character is read, since the view has no terminator.
    // From "812 5400 3\n" the first call takes 812 and leaves "5400 3\n".
    if (failure != std::errc() || end == text.data() + text.size() || *end != after)
        return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return true;
}

// Nothing for a record that is missing, cut short by a claimant that is
// writing it, or not one at all.
std::optional<SyncInstanceClaimant> parseRecord(std::string_view text) {
    SyncInstanceClaimant claimant;
    // The three reads must keep the order in which writeRecord puts the fields, and nothing may
    // follow the newline.
    if (!readField(text, claimant.process.pid, ' ') || !readField(text, claimant.process.startTime, ' ') ||
        !readField(text, claimant.stopRequestsCounted, '\n') || !text.empty() || claimant.process.pid <= 0)
        return std::nullopt;
    return claimant;
}

// Only a claimant's own record names a process that lives with the start time it gives.
std::optional<SyncInstanceClaimant> livingClaimant(std::string_view record) {
    const std::optional<SyncInstanceClaimant> claimant = parseRecord(record);
    // The start time tells a reused process id apart: a record of 812 with start time 5400 is
    // refused when process 812 now has start time 9100. A process that is gone has no identity and
    // fails the same comparison.
    if (!claimant || platform::process::identityOf(claimant->process.pid) != claimant->process)
        return std::nullopt;
    return claimant;
}

// The record's text; nothing, with the last error set, when it cannot be read.
std::optional<std::string> readRecord(int fd) {
    char text[kLongestRecord];
    // An empty file is not an error here: it gives empty text, which parseRecord then refuses.
    const ssize_t length = ::pread(fd, text, sizeof text, 0);
    if (length < 0) {
        platform::setLastErrorFromErrno();
        return std::nullopt;
    }
    return std::string(text, static_cast<std::size_t>(length));
}

} // namespace

SyncInstanceTurn::SyncInstanceTurn(const platform::WaitLimit& limit) {
    (void)take(limit);
}

bool SyncInstanceTurn::open(const platform::WaitLimit& limit) {
    m_file.clear();
    m_lock = platform::NamedLock::open(kTurnName, &m_file, limit);
    if (m_lock)
        return true;
    m_error = platform::lastError();
    // The open names a file only in some failures; otherwise the turn's own path is reported.
    if (m_file.empty())
        m_file = platform::NamedLock::filePath(kTurnName);
    return false;
}

// A success does not reset m_error, so error() describes the last failed attempt and has meaning
// only where the turn was not had.
bool SyncInstanceTurn::take(const platform::WaitLimit& limit) {
    if (held())
        return true;
    if (!m_lock && !open(limit))
        return false;
    // The hold is tried in a local and moved into the member only when it succeeded, so held()
    // never reports a failed attempt.
    platform::NamedLockHold hold(*m_lock, limit);
    if (hold.held()) {
        m_hold.emplace(std::move(hold));
        return true;
    }
    m_error = platform::lastError();
    m_file = platform::NamedLock::filePath(kTurnName);
    return false;
}

std::string syncInstanceFilePath() {
    return platform::joinPath(platform::syncObjectFolderPath(),
                              platform::syncObjectFileName(kInstanceKind, kInstanceName));
}

// Opened close-on-exec, so the programs the sync program starts never hold it.
SyncInstanceClaim acquireSyncInstance(DWORD stopRequestsCounted) {
    const std::optional<std::string> folder = platform::syncObjectFolder();
    if (!folder)
        return refused();
    platform::UniqueFd file = platform::openSyncObjectFile(*folder, kInstanceKind, kInstanceName);
    if (!file)
        return refused();
    switch (platform::tryLockWholeFile(file.get())) {
    case platform::FileLockTry::Taken:
        // When the record cannot be written, the return closes the file and so gives up the claim;
        // no lock stays behind without its record.
        if (!writeRecord(file.get(), stopRequestsCounted))
            return refused();
        return {SyncInstanceLock(std::move(file)), 0};
    case platform::FileLockTry::Busy:
        // No lock with error 0 tells the caller that another program holds the instance, as
        // opposed to a failure.
        return {};
    case platform::FileLockTry::Failed:
        break;
    }
    return refused();
}

SyncInstanceAnswer askSyncInstance() {
    const std::optional<std::string> folder = platform::syncObjectFolder();
    if (!folder)
        return unknown();
    platform::UniqueFd file = platform::openExistingSyncObjectFile(*folder, kInstanceKind, kInstanceName);
    // A missing file means that nobody holds a claim, so it counts as none running; other errors
    // leave the answer unknown.
    if (!file)
        return platform::lastError() == platform::ERROR_FILE_NOT_FOUND ? SyncInstanceAnswer{} : unknown();
    const std::optional<bool> claimed = platform::wholeFileLockedElsewhere(file.get());
    if (!claimed)
        return unknown();
    if (!*claimed)
        return {};
    const std::optional<std::string> record = readRecord(file.get());
    if (!record)
        return unknown();
    // An unusable record is not reported at once: if the claim has been let go meanwhile, the
    // answer below is that none runs, not that one is claiming.
    const std::optional<SyncInstanceClaimant> claimant = livingClaimant(*record);
    // Still claimed once the record is read: it was not left by a claimant that let go meanwhile.
    const std::optional<bool> stillClaimed = platform::wholeFileLockedElsewhere(file.get());
    if (!stillClaimed)
        return unknown();
    if (!*stillClaimed)
        return {};
    if (!claimant)
        return {.state = SyncInstanceState::Claiming};
    return {.state = SyncInstanceState::Runs, .claimant = *claimant};
}

std::optional<SyncInstanceClaimant> lastSyncInstanceClaimant() {
    const std::optional<std::string> folder = platform::syncObjectFolder();
    if (!folder)
        return std::nullopt;
    const platform::UniqueFd file =
        platform::openExistingSyncObjectFile(*folder, kInstanceKind, kInstanceName);
    if (!file)
        return std::nullopt;
    // The lock is not tested here, so a result does not show that the instance is still claimed.
    const std::optional<std::string> record = readRecord(file.get());
    return record ? livingClaimant(*record) : std::nullopt;
}
