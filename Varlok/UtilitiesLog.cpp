// The program log: its header, stamped entries, truncation and archiving.

#include "Varlok/CUtilities.h"

#include "Varlok/LogFile.h"
#include "Varlok/LogStamp.h"
#include "platform/clock/Clock.h"
#include "platform/errors/NotARegularFile.h"
#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/UniqueFd.h"
#include "platform/fs/WriteAll.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr const char* kSeparator = "\n\n*\t*\t*\t*\n\n";
// A log that outgrows this is started anew, the one before kept beside it as
// ".prev.txt", so that no run and no peer can fill the disk through the log.
constexpr off_t kLogSizeLimit = off_t{16} << 20;

// Serialises every log write of the process, but for the copy of a log set
// aside where names are not swapped, which lets go of it (CopyingAside), be
// it in the write that starts the log anew or made ahead (CopyAsideIfDue).
// Nothing else is locked while it is held; it is recursive because a write
// may first create the log.
std::recursive_mutex g_logLock;

// Lets go of the process's log lock while this writer copies the log aside,
// and marks it so that the process's other writers leave the start anew to it.
class CopyingAside {
public:
    explicit CopyingAside(bool& copying) : m_copying(copying) {
        m_copying = true;
        g_logLock.unlock();
    }
    ~CopyingAside() {
        g_logLock.lock();
        m_copying = false;
    }
    CopyingAside(const CopyingAside&) = delete;
    CopyingAside& operator=(const CopyingAside&) = delete;

private:
    bool& m_copying;
};

std::string formatLocalTime(std::time_t when, const char* format) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[64];
    const size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

// What text mode did: every line feed goes out as CR LF.
std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Renames the log and starts an empty one, with no writer in between. When
// no empty one can be made, the log goes back in place: it is not lost.
bool moveLog(const std::string& log, const std::string& archive) {
    std::lock_guard lock(g_logLock);
    if (rename(log.c_str(), archive.c_str()) != 0)
        return false;
    platform::UniqueFd fresh(
        open(log.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kLogFileMode));
    // A log that another program made meanwhile serves as the empty one.
    if (fresh || errno == EEXIST)
        return true;
    const int error = errno;
    (void)rename(archive.c_str(), log.c_str());
    errno = error;
    return false;
}

// Why the log could not be opened: what the path is, where it is no regular
// file, or the system's reason.
std::string openFailureText(const OpenLog& log, int error) {
    return log.notRegular ? platform::notARegularFileText(log.notRegular) : platform::errnoLine(error);
}

// What failed in the making of a log that is not there.
const char* makingFailureText(NewLog made) {
    switch (made) {
    case NewLog::notWritten:
        return "Unable to write the log file";
    case NewLog::notPlaced:
        return "Unable to put the log file in place";
    default:
        return "Unable to open the log file";
    }
}

std::string truncateText(const char* reason) {
    return platform::formatString("%s: %s", "Truncate", reason);
}

std::string cannotStartAnewText(const std::string& truncation, const std::string& log, int error) {
    return platform::formatString("%s: the log %s cannot be started anew, it goes on: %s", truncation.c_str(),
                                  log.c_str(), platform::errnoLine(error).c_str());
}

} // namespace

OpenLog CUtilities::OpenOrMakeLog(NewLog& made) {
    OpenLog log = OpenLogForWriting(m_strLogFile);
    made = NewLog::madeElsewhere;
    if (log.fd || log.notRegular || errno != ENOENT)
        return log;
    made = MakeNewLog(m_strLogFile, HeaderEntries());
    if (made == NewLog::madeElsewhere)
        log = OpenLogForWriting(m_strLogFile);
    return log;
}

// A log that is not there yet is made with its header in it; one that
// another program made meanwhile, or an earlier run left, gets the header
// appended. The log's name is never taken away.
bool CUtilities::CreateLog() {
    std::lock_guard lock(g_logLock);
    std::string diagnostic;
    if (DirectoryExists(GetDirPath(m_strLogFile), diagnostic, false)) {
        NewLog made = NewLog::madeElsewhere;
        OpenLog log = OpenOrMakeLog(made);
        if (made == NewLog::made) {
            struct stat status {};
            if (lstat(m_strLogFile.c_str(), &status) == 0)
                m_madeLogFile = IdentityOf(status);
            m_bLogCreated = true;
            return true;
        }
        if (log.fd) {
            // A log left by an earlier run keeps no wider mode than a new one.
            (void)fchmod(log.fd.get(), kLogFileMode);
            // An empty one, as a start killed while it began the log anew in
            // place leaves it, holds no run.
            if (log.size == 0)
                m_madeLogFile = log.file;
            m_bLogCreated = true;
            if (AppendEntry(log, HeaderEntries(), m_bEntryTorn))
                return true;
            made = NewLog::notWritten;
        }
        const std::string reason = openFailureText(log, errno).substr(0, 999);
        platform::appendFormat(diagnostic, "%s: <%s>\n%s", makingFailureText(made), m_strLogFile.c_str(),
                               reason.c_str());
    }
    throw CUtilitiesException(
        platform::formatString("%s: failed\n%s", "CUtilities::CreateLog", diagnostic.c_str()));
}

std::string CUtilities::HeaderEntries() {
    std::string header = ComposeEntry(kSeparator, false) + ComposeEntry(kSeparator, false);
    header += ComposeEntry(platform::formatString("Open [%s] for [%s] v.[%s] on host [%s]",
                                                  m_strPurpose.c_str(), m_strAppName.c_str(),
                                                  GetVersionString(nullptr).c_str(), GetHostName().c_str()),
                           true);
    return header + ComposeEntry(platform::formatString("module %s", m_strExePath.c_str()), true);
}

std::string CUtilities::ComposeEntry(std::string_view text, bool stamp) {
    std::string entry;
    if (stamp) {
        const std::time_t now = platform::clock().now();
        m_lPreviousStampOffset = UtcOffsetAt(now);
        char head[kLogStampRoom];
        entry.assign(head, Stamp(now, head, sizeof head));
    }
    entry += text;
    return withCrLf(entry);
}

bool CUtilities::WriteToLog(std::string_view text, bool stamp) {
    std::lock_guard lock(g_logLock);
    if (!m_bValid || m_strLogFile.empty())
        return false;
    if (!m_bLogCreated)
        m_bValid = CreateLog();
    if (!m_bValid || !m_bLogCreated)
        throw CUtilitiesException("CUtilities::WriteToLog: no log\n\n");

    const std::string entry = ComposeEntry(text, stamp);
    // A log that is not there, as one taken away meanwhile, is made as a
    // start makes it.
    NewLog made = NewLog::madeElsewhere;
    OpenLog log = OpenOrMakeLog(made);
    if (made == NewLog::made)
        log = OpenLogForWriting(m_strLogFile);
    if (!log.fd || !AppendEntry(log, entry, m_bEntryTorn)) {
        TellWriteFailure(openFailureText(log, errno));
        return false;
    }
    m_bWriteFailureTold = false;
    // Only a writer whose turn it is starts the log anew, so one writer does
    // it once; one that wrote without its turn leaves it to the next.
    if (log.turn == LogTurn::taken)
        StartAnewPastLimit(log);
    m_llLogSizeSeen = log.size;
    return true;
}

// Told once until a write goes in again, where the user sees it: the log
// itself cannot say it.
void CUtilities::TellWriteFailure(const std::string& reason) {
    if (m_bWriteFailureTold)
        return;
    m_bWriteFailureTold = true;
    std::fprintf(stderr, "%s: the log %s cannot be written: %s\n", "CUtilities::WriteToLog",
                 m_strLogFile.c_str(), reason.c_str());
}

// A log that cannot be started anew goes on and says so once; that file is
// tried again only when it has grown by another limit's worth. While another
// thread copies the log aside, the others write on.
void CUtilities::StartAnewPastLimit(OpenLog& held) {
    LetGoOfStaleCopy(held);
    if (m_bCopyingAside || held.size <= StartAnewPast(held.file))
        return;
    constexpr const char* kReason = "size limit reached";
    if (StartAnew(held, kReason, false))
        return;
    const std::string told = cannotStartAnewText(truncateText(kReason), m_strLogFile, errno);
    m_startAnewAgainFile = held.file;
    m_llStartAnewAgainPast = held.size + kLogSizeLimit;
    (void)AppendEntry(held, ComposeEntry(told, true), m_bEntryTorn);
    std::fprintf(stderr, "%s\n", told.c_str());
}

long long CUtilities::StartAnewPast(const LogFileIdentity& file) const {
    return std::max<long long>(kLogSizeLimit, m_startAnewAgainFile == file ? m_llStartAnewAgainPast : 0);
}

void CUtilities::CopyAsideIfDue(std::string_view text) {
    std::lock_guard lock(g_logLock);
    // An entry holds at most the text with each line feed doubled, and a stamp.
    const off_t entryAtMost = static_cast<off_t>(2 * text.size() + kLogStampRoom);
    // Far from the limit by this writer's last write, the log is not looked at:
    // another program's lines since are found by the write, in its turn.
    const bool farFromTheLimit = m_llLogSizeSeen >= 0 && m_llLogSizeSeen + entryAtMost <= kLogSizeLimit;
    struct stat status {};
    if (!m_bValid || !m_bLogCreated || m_bNamesSwapped || m_bCopyingAside || m_preparedCopy ||
        farFromTheLimit || lstat(m_strLogFile.c_str(), &status) != 0 ||
        status.st_size + entryAtMost <= StartAnewPast(IdentityOf(status)))
        return;
    OpenLog held = OpenLogForWriting(m_strLogFile);
    if (held.turn == LogTurn::taken)
        m_preparedCopy = CopyBulkAside(held);
}

std::shared_ptr<LogCopyAside> CUtilities::CopyBulkAside(OpenLog& held) {
    auto copy = std::make_shared<LogCopyAside>(m_strLogFile, held);
    held = {};
    const CopyingAside letGo(m_bCopyingAside);
    copy->copyBulk();
    return copy;
}

void CUtilities::LetGoOfStaleCopy(const OpenLog& held) {
    if (m_preparedCopy && m_preparedCopy->startedAnewSince(held))
        m_preparedCopy.reset();
}

bool CUtilities::WriteToLogFromSignal(std::string_view line) {
    if (!m_bValid || !m_bLogCreated)
        return false;
    char entry[kLogStampRoom + 256];
    // The stamp's line feed as text mode writes it.
    entry[0] = '\r';
    std::size_t length = 1 + Stamp(platform::clock().now(), entry + 1, sizeof entry - 1);
    for (const char c : line)
        if (length < sizeof entry)
            entry[length++] = c;
    const OpenLog log = OpenRegularLog(m_strLogFile);
    return log.fd && platform::writeAll(log.fd.get(), entry, length);
}

std::size_t CUtilities::Stamp(std::time_t now, char* buffer, std::size_t room) {
    const long seconds = m_tPreviousStamp == 0 ? 0L : static_cast<long>(now - m_tPreviousStamp);
    m_tPreviousStamp = now;
    return FormatLogStamp(now, m_lPreviousStampOffset, seconds, buffer, room);
}

void CUtilities::Truncate(const char* reason) {
    std::lock_guard lock(g_logLock);
    OpenLog log = OpenLogForWriting(m_strLogFile);
    if (!reason)
        reason = "";
    // A log that this program made, finding none, or found empty, holds no
    // run until its entries follow: it does not take the place of the run
    // that ".prev.txt" keeps, nor becomes a ".prev.txt" of a header alone.
    const bool madeByThisStart = log.fd && log.file == m_madeLogFile;
    m_madeLogFile = {};
    if (madeByThisStart) {
        (void)AppendEntry(log, ComposeEntry(truncateText(reason), true), m_bEntryTorn);
        return;
    }
    if (StartAnew(log, reason, true))
        return;
    if (log.fd) {
        // The log stays in place and this run goes on after its header, as
        // in a log that an earlier run left.
        const std::string told = cannotStartAnewText(truncateText(reason), m_strLogFile, errno);
        (void)AppendEntry(log, HeaderEntries() + ComposeEntry(told, true), m_bEntryTorn);
        std::fprintf(stderr, "%s\n", told.c_str());
        return;
    }
    // There was no log to keep: one is made, or why not is thrown.
    m_bValid = CreateLog();
    WriteToLog(truncateText(reason), true);
}

bool CUtilities::StartAnew(OpenLog& held, const char* reason, bool beginsARun) {
    const std::string text = truncateText(reason);
    const std::string closing = held.fd ? ComposeEntry(text, true) : std::string();
    const std::string content = HeaderEntries() + ComposeEntry(text, true);
    const auto endHeld = [&] { (void)AppendEntry(held, closing, m_bEntryTorn); };
    // Where no log was found, there is none to keep aside, and ".prev.txt"
    // keeps the run before.
    NewLog made = NewLog::made;
    if (!held.fd) {
        made = MakeNewLog(m_strLogFile, content);
    } else if (const std::optional<NewLog> swapped = SwapInNewLog(m_strLogFile, content, endHeld)) {
        // No copy aside is needed, nor made ahead again.
        m_bNamesSwapped = true;
        m_preparedCopy.reset();
        made = *swapped;
    } else {
        m_bNamesSwapped = false;
        made = CopyAsideAndCut(held, closing, content);
    }
    if (made != NewLog::made && made != NewLog::madeElsewhere)
        return false;
    // This writer's entries go on in a log that ends with a whole entry.
    m_bEntryTorn = false;
    if (made == NewLog::made || !beginsARun)
        return true;
    // Another program made the new log meanwhile: this start goes on in it.
    held = {};
    OpenLog started = OpenLogForWriting(m_strLogFile);
    return started.fd && AppendEntry(started, content, m_bEntryTorn);
}

NewLog CUtilities::CopyAsideAndCut(OpenLog& held, const std::string& closing, std::string_view content) {
    LetGoOfStaleCopy(held);
    std::shared_ptr<LogCopyAside> copy = std::exchange(m_preparedCopy, nullptr);
    if (!copy) {
        copy = CopyBulkAside(held);
        held = OpenLogForWriting(m_strLogFile);
        if (!held.fd)
            return NewLog::notPlaced;
        // Where another writer started the log anew meanwhile, this copy's
        // fate no longer matters.
        if (copy->startedAnewSince(held))
            return NewLog::madeElsewhere;
    }
    if (const std::optional<NewLog> failed = copy->failed())
        return *failed;
    (void)AppendEntry(held, closing, m_bEntryTorn);
    return copy->putAsideAndCut(held, content);
}

bool CUtilities::RestrictFileSize(LONG limit, const char* prefix, const char* suffix,
                                  const char* archiveFolder, const char* context) {
    const LONG size = FileSizeBytes(m_strLogFile);
    if (size <= limit)
        return false;

    const std::string folder = GetDirPath(m_strLogFile);
    const std::string name = platform::fileName(m_strLogFile);
    const size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string extension = hasExtension ? name.substr(dot + 1) : std::string();
    const std::string base = hasExtension ? name.substr(0, dot) : name;

    const std::string archiveName =
        platform::formatString("%s%s%s_%s", prefix ? platform::formatString("%s_", prefix).c_str() : "",
                               base.c_str(), suffix ? platform::formatString("_%s", suffix).c_str() : "",
                               formatLocalTime(platform::clock().now(), "%Y%m%d_%H%M%S").c_str());
    const std::string archivePath =
        platform::formatString("%s/%s.%s", archiveFolder && *archiveFolder ? archiveFolder : folder.c_str(),
                               archiveName.c_str(), extension.c_str());

    const std::string message = platform::formatString(
        "%s: size: %ld limit: %ld from: <%s> to: <%s> )", "CUtilities::RestrictFileSize",
        static_cast<long>(size), static_cast<long>(limit), m_strLogFile.c_str(), archivePath.c_str());
    WriteToLog(message, true);

    if (moveLog(m_strLogFile, archivePath)) {
        WriteToLog(platform::formatString("successful: %s", message.c_str()), true);
        return true;
    }

    // The log itself exists, so a missing name is the archive folder's.
    const DWORD code =
        errno == ENOENT ? DWORD{platform::ERROR_PATH_NOT_FOUND} : platform::errorFromErrno(errno);
    const std::string subject = platform::formatString("Warning: file move fail: %s", context ? context : "");
    if (code == platform::ERROR_PATH_NOT_FOUND) {
        SendEmail(
            subject.c_str(), m_strAlertList.c_str(), nullptr,
            platform::formatString("error %u: unable to Move file\n\n\t%s\n\nto\n\n\t%s\n\nPath not found. "
                                   "Check that archive folder exists\n\n%s",
                                   code, m_strLogFile.c_str(), archivePath.c_str(), message.c_str())
                .c_str(),
            nullptr);
    } else if (code == platform::ERROR_SHARING_VIOLATION) {
        SendEmail(subject.c_str(), m_strAlertList.c_str(), nullptr,
                  platform::formatString("error %u: unable to Move file\n\n\t%s\n\nsharing violation - file "
                                         "appears to be open. Perhaps a tail session is active?\n\n%s",
                                         code, m_strLogFile.c_str(), message.c_str())
                      .c_str(),
                  nullptr);
    } else {
        Notify(eProblem,
               platform::formatString("failed: (gle: %ld): %s", static_cast<long>(code), message.c_str())
                   .c_str());
    }
    return false;
}

void CUtilities::LogTimes() {
    LogTimesSince(platform::formatString("Start of <%s>", m_strPurpose.c_str()).c_str(), m_tStart, 0);
}

void CUtilities::LogTimesSince(const char* label, std::time_t since, DWORD sleepTotalThen) {
    const auto elapsed = std::chrono::seconds(platform::clock().now() - since);
    WriteToLog(platform::formatString("Elapsed time since <%s>: %s", label, FormatInterval(elapsed).c_str()),
               true);
    WriteToLog(
        platform::formatString("Sleep time since <%s>: %s", label,
                               FormatInterval(static_cast<DWORD>(m_dwSleepTotal - sleepTotalThen)).c_str()),
        true);
}

std::string CUtilities::FormatInterval(std::chrono::seconds span) const {
    return FormatIntervalSeconds(static_cast<LONG>(span.count()));
}

std::string CUtilities::FormatInterval(DWORD milliseconds) const {
    return FormatIntervalSeconds(static_cast<LONG>(milliseconds / 1000));
}

std::string CUtilities::FormatIntervalSeconds(LONG seconds) const {
    return platform::formatString("%ld seconds (%6.2f minutes, %6.2f hours)", static_cast<long>(seconds),
                                  seconds / 60.0, seconds / 3600.0);
}
