#pragma once
// The log file as the writers of every program share it: only a regular file
// is taken for a log, a new log shows under its name with its first entries
// already in (or, where the file system gives neither a rename that keeps a
// name it finds nor a hard link, in its maker's first turn), and an entry
// goes in at its writer's turn (LogFileLock.h) and is never taken out again
// but by a start anew, once it stands in ".prev.txt".

#include "Varlok/LogFileLock.h"
#include "platform/fs/UniqueFd.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// A log's mode: private to the user.
inline constexpr mode_t kLogFileMode = 0600;

// Where a log keeps the run before its last start.
[[nodiscard]] inline std::string PreviousLogPath(const std::string& log) {
    return log + ".prev.txt";
}

struct OpenLog {
    platform::UniqueFd fd;
    LogTurn turn = LogTurn::failed;
    LogFileIdentity file;
    off_t size = 0;        // once opened, in the writer's turn where it took one, and what it added since
    mode_t notRegular = 0; // the file type found at the path where it is no regular file
};

// Opens the regular file at the path for appending, following no link and
// waiting on no device; nothing, with errno set, for anything else, and
// notRegular then says what the path is. Async-signal-safe.
[[nodiscard]] OpenLog OpenRegularLog(const std::string& path);

// OpenRegularLog, then the writer's turn. A log started anew meanwhile is
// let go for the one now at the path, so that no entry goes into the log
// just kept aside, and the size is the log's as it stands in the turn, as
// one cut in place meanwhile, still the same file, now stands.
[[nodiscard]] OpenLog OpenLogForWriting(const std::string& path);

enum class NewLog {
    made,          // the log is at the path, the content in it
    madeElsewhere, // another program's log got there first
    notOpened,     // no file for it could be made; errno says why
    notWritten,    // errno says why
    notPlaced,     // it could not be put under the log's name; errno says why
};

// Makes the log at the path with the content: written into a file of its own
// beside the log first (LogPrivateFile.h) and then moved to the name by a
// rename that takes no name another writer gave meanwhile, so that the name
// never shows a log without its content. Where the file system renames so
// not, the file is linked to the name; only where it gives no hard link
// either, the log is made in place and its content written in its first
// turn. Files left beside the log by writers that have ended are removed.
[[nodiscard]] NewLog MakeNewLog(const std::string& path, std::string_view content);

// Puts a new log with the content in the place of the log at the path, held
// open in its turn, and keeps the log that was there as ".prev.txt", whose
// run before gives way only once both stand; endHeld is called just before
// the held log becomes the run before. Names are swapped in one step each,
// so that the path never lacks a log for other writers to open and no run is
// without a name. Nothing, with nothing changed, where the file system swaps
// no names: LogCopyAside then starts the log anew.
[[nodiscard]] std::optional<NewLog> SwapInNewLog(const std::string& path, std::string_view content,
                                                 const std::function<void()>& endHeld);

// Where the file system swaps no names: the log copied over ".prev.txt" and
// then cut to nothing in place and begun anew, so that its name never goes
// and a kill leaves the last run in the log, in ".prev.txt" or in both. The
// bulk of the log is copied, into a file of this writer's own beside it,
// while no turn is held, so that the turn lasts only as long as the copy of
// what was added since, whatever the log's size.
class LogCopyAside {
public:
    // Notes, in the turn of the log at the path held open, which log and
    // which ".prev.txt" stand.
    LogCopyAside(const std::string& path, const OpenLog& held);
    ~LogCopyAside();
    LogCopyAside(const LogCopyAside&) = delete;
    LogCopyAside& operator=(const LogCopyAside&) = delete;

    // Copies what the log holds by now; with no turn held.
    void copyBulk();
    // Why the copy could not be made, with errno set; madeElsewhere where
    // the log was started anew meanwhile. Nothing where it was made.
    [[nodiscard]] std::optional<NewLog> failed() const;
    // Whether another writer started the log, held open in its turn, anew
    // since the copy began: the writer then writes on, in the log as it is.
    [[nodiscard]] bool startedAnewSince(const OpenLog& held) const;
    // In the held log's turn, the log as copied: copies what was added
    // since, puts the copy in the place of ".prev.txt", then cuts the log to
    // nothing and begins it with the content. The held log is then the new one.
    [[nodiscard]] NewLog putAsideAndCut(OpenLog& held, std::string_view content);

private:
    struct Copy;
    std::unique_ptr<Copy> m_copy;
};

// Appends the entry in one write. Where this writer's last entry went in
// only in part, this one begins on a line of its own: the torn one stays one
// short line and no other writer's entry is touched. False, with errno set,
// when not all of it went in; torn then says whether a part of it did.
[[nodiscard]] bool AppendEntry(OpenLog& log, std::string_view entry, bool& torn);
