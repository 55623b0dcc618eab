#pragma once
// The program's text log and the suite's file, folder, time and text helpers.

#include "Varlok/CUtilitiesException.h"
#include "Varlok/LogFileLock.h"
#include "platform/WinTypes.h"

#include <chrono>
#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CUtilsRegistry;
class LogCopyAside;
struct OpenLog;
enum class NewLog;

class CUtilities {
public:
    // Kinds of notification mail.
    enum eNotificationType : int { eNoType = 0, eInfo = 1, eProblem = 3, eProblemResolved = 4 };

    // Opens (or creates) the log and writes its header. Throws CUtilitiesException.
    CUtilities(const char* purpose, const char* logFilePath, const char* alertList);
    virtual ~CUtilities();
    CUtilities(const CUtilities&) = default;
    CUtilities& operator=(const CUtilities&) = default;

    // --- the log ---
    // Appends one entry; a stamped entry starts a new line with the time and
    // the seconds since the previous stamped entry. False when it was not written.
    bool WriteToLog(std::string_view text, bool stamp);
    // Where the text's entry would take the log past its size limit and the
    // file system may swap no names, copies the bulk of the log aside with
    // no lock held, for the WriteToLog that starts the log anew to finish in
    // its turn. A caller that holds a lock of its own around WriteToLog calls
    // this first, so that the copy does not hold that lock either.
    void CopyAsideIfDue(std::string_view text);
    // Appends a stamped entry of one line from a signal handler: without the
    // lock, an allocation or the C library's local time (the zone's offset is
    // that of the previous stamped entry). Async-signal-safe.
    bool WriteToLogFromSignal(std::string_view line);
    // Starts a fresh log, keeping the old one as "<log>.prev.txt". The log
    // that this object made, finding none, or found empty, holds no run yet
    // and goes on.
    void Truncate(const char* reason);
    // Moves a log larger than the limit to a time-stamped archive name.
    bool RestrictFileSize(LONG limit, const char* prefix, const char* suffix, const char* archiveFolder,
                          const char* context);
    void LogTimes();
    void LogTimesSince(const char* label, std::time_t since, DWORD sleepTotalThen);
    [[nodiscard]] std::chrono::seconds GetElapsedTime() const;
    [[nodiscard]] std::string GetLogFileName() const { return m_strLogFile; }
    [[nodiscard]] bool IsValid() const { return m_bValid; }
    [[nodiscard]] DWORD GetSleepTime() const { return m_dwSleepTotal; }

    // --- alert mail ---
    bool SendEmail(const char* subject, const char* recipient, const char* copyRecipient, const char* body,
                   const char* attachment);
    bool Notify(eNotificationType kind, const char* text);
    // Runs a program by full path (argv[0]) with its arguments, never through
    // a shell, input on its standard input; true only when it ended with exit
    // code 0 within the time limit, after which it is stopped.
    bool doDOSCmd(const std::vector<std::string>& argv, const std::string& input,
                  std::chrono::seconds timeLimit);
    // Mail settings from the utilities settings key.
    void Setup(const CUtilsRegistry& settings);
    void SetNotifications(const char* ignored, const char* alertList);
    void SetAlertEmails(const char* alertList);
    [[nodiscard]] std::string GetAlertEmails() const { return m_strAlertList; }
    // Each setter is true when what it set was empty before.
    bool SetKTProgFiles(const char* folder);
    bool SetSMTPDetails(const char* server, const char* user, const char* password, const char* sender);
    bool SetEmailSubjectPrefix(const char* prefix);

    // --- helpers needing no log ---
    static const char* szDATETIMEFORMAT() { return "%Y/%m/%d %H:%M:%S"; }
    [[nodiscard]] static std::string GetVersionString(const char* file);
    [[nodiscard]] static std::string GetHostName();
    [[nodiscard]] static std::string GetDirPath(std::string_view path);
    [[nodiscard]] static LONG FileSizeBytes(const std::string& pathOrPattern);
    [[nodiscard]] static bool FileExists(const std::string& path);
    static bool DirectoryExists(const std::string& path, std::string& message, bool allowCreate);
    [[nodiscard]] static bool IsDirWriteable(const std::string& path);
    [[nodiscard]] static bool CanCreateTestFile(const std::string& folder);
    static bool NextNumericFileName(const std::string& prefix, const char* extension, std::string& out);
    static std::string getTempFileName(std::string& message, const char* prefix, const char* extension);
    static std::string getTempFileName(const char* prefix, const char* extension);
    static bool fileIsReadable(const std::string& path, std::string& message, bool report,
                               const void* account);
    static bool fileIsWriteable(const std::string& path, std::string& message, bool report);
    static bool GetSystemErrorDescription(const char* context, DWORD code, std::string& out);
    static void HexDump(const char* title, const void* data, int count, std::string& out, int offsetDigits,
                        int bytesPerLine, bool header);
    static void bytep2string(std::string& out, const BYTE* byte);
    [[nodiscard]] static char nonprintMapChar(char c);
    static void ConvertLF2CRLF(std::string& text);
    // Seconds since 1970 of a local date and time; the system decides daylight saving.
    [[nodiscard]] static LONG ConvertTimeDate(const std::tm& localTime);
    static bool ConvertStandardStringToCTime(const std::string& text, std::time_t& out);
    static void StripIPLog(const std::string& text, std::string& out);

    // --- helpers that log their diagnostics ---
    [[nodiscard]] std::string GetModuleFileNameA() const { return m_strExePath; }
    [[nodiscard]] std::string GetExeDir() const { return m_strExeDir; }
    bool DirectoryExists(const std::string& path, bool allowCreate);
    bool fileIsReadable(const std::string& path, bool report, const void* account);
    bool fileIsWriteable(const std::string& path, bool report);
    // Sleeps in 500 ms slices that the flag can cut short.
    void AbortableSleep(DWORD milliseconds, const bool& abort);
    bool TestFileDirWriteableFuncs();
    void testHexDump();

private:
    static bool GetModuleFileNameA(std::string& out);
    bool CreateLog();
    // The log open in this writer's turn or, where there is none, made with
    // the header; made says which, and nothing is open where it is made.
    OpenLog OpenOrMakeLog(NewLog& made);
    // The log's first entries, as CreateLog writes them.
    std::string HeaderEntries();
    // One entry as it goes into the file; a stamped one moves the previous stamp time on.
    std::string ComposeEntry(std::string_view text, bool stamp);
    // Ends the log held open (none when it could not be opened) with
    // the reason's "Truncate" entry and puts a new one, its header and the
    // same entry, in its place; the old one is kept as ".prev.txt". Where
    // another writer started the log anew meanwhile, a start that begins a
    // run goes on in that log with its header, another writes on. False,
    // with errno set, when the log stays as it was.
    bool StartAnew(OpenLog& held, const char* reason, bool beginsARun);
    // Where names are not swapped: the held log copied aside with the
    // process's log lock and the log's turn let go, then, in a turn of its
    // own, ended with the closing entry and cut and begun with the content.
    // held is then the log as it is at the path. A copy that CopyAsideIfDue
    // made serves where the log held is still the one it copied.
    NewLog CopyAsideAndCut(OpenLog& held, const std::string& closing, std::string_view content);
    // The bulk of the log held copied aside, with its turn and the process's
    // log lock let go; held is then closed.
    std::shared_ptr<LogCopyAside> CopyBulkAside(OpenLog& held);
    // Lets go of the copy made ahead where the log held is no longer the one it copied.
    void LetGoOfStaleCopy(const OpenLog& held);
    // The size past which this writer starts the log, that file, anew.
    [[nodiscard]] long long StartAnewPast(const LogFileIdentity& file) const;
    // Starts the log held open anew once it is past the size limit.
    void StartAnewPastLimit(OpenLog& held);
    void TellWriteFailure(const std::string& reason);
    [[nodiscard]] std::string FormatInterval(std::chrono::seconds span) const;
    [[nodiscard]] std::string FormatInterval(DWORD milliseconds) const;
    [[nodiscard]] std::string FormatIntervalSeconds(LONG seconds) const;
    void WriteMessage(const std::string& message);
    // The head of a stamped entry made now; the previous stamp becomes now.
    std::size_t Stamp(std::time_t now, char* buffer, std::size_t room);

    std::string m_strExePath;
    std::string m_strExeDir;
    std::string m_strAppName;
    std::string m_strLogFile;
    std::string m_strPurpose;
    std::string m_strSubjectPrefix;
    DWORD m_dwSleepTotal = 0;
    std::time_t m_tStart = 0;
    std::time_t m_tPreviousStamp = 0;
    long m_lPreviousStampOffset = 0; // the zone's offset from UTC then
    bool m_bLogCreated = false;
    // The log that holds no run before this program's, as one it made finding
    // none or found empty, until it is first truncated.
    LogFileIdentity m_madeLogFile;
    // The log that could not be started anew, and the size past which it is tried again.
    LogFileIdentity m_startAnewAgainFile;
    long long m_llStartAnewAgainPast = 0;
    bool m_bWriteFailureTold = false;
    // This object's last entry went into the log only in part.
    bool m_bEntryTorn = false;
    // A writer of this process copies the log aside, its log lock let go.
    bool m_bCopyingAside = false;
    // The log copied aside ahead of its start anew, by CopyAsideIfDue; shared
    // by copies of this object, each of which checks it against the log.
    std::shared_ptr<LogCopyAside> m_preparedCopy;
    // The last start anew swapped names: no copy is made ahead.
    bool m_bNamesSwapped = false;
    // The log's size as this writer's last write left it; -1 before it wrote.
    // Only a log near its limit is looked at before a write's lock is taken.
    long long m_llLogSizeSeen = -1;
    bool m_bValid = false;
    std::string m_strProgramFolder;
    std::string m_strSmtpServer;
    std::string m_strSmtpUser;
    std::string m_strSmtpPassword;
    std::string m_strSenderAddress;
    bool m_bMailOff = false;
    std::string m_strAlertList;
};
