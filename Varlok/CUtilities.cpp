/*
 * Sets up the program's log object and sends the diagnostics of the file helpers to that log. The
 * constructor finds the executable's path first, because the fallback log name and the subject
 * prefix are built from it, then creates the log and makes the first stamped entry. The member
 * overloads at the end call static ones that fill in a message, and pass it through WriteMessage,
 * which drops an empty one.
 */
#include "Varlok/CUtilities.h"

#include "platform/clock/Clock.h"
#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "platform/text/StringFormat.h"

namespace {

constexpr size_t kMaxExecutablePath = 260;

} // namespace

// Only a null alertList sets m_bMailOff; an empty string leaves it false, though both give an
// empty list.
CUtilities::CUtilities(const char* purpose, const char* logFilePath, const char* alertList)
    : m_strPurpose(purpose ? purpose : ""), m_tStart(platform::clock().now()),
      m_bMailOff(alertList == nullptr), m_strAlertList(alertList ? alertList : "") {
    // The result needs no check here: a failure leaves the path empty, and the separator test
    // below then throws.
    GetModuleFileNameA(m_strExePath);
    m_strExeDir = GetDirPath(m_strExePath);

    if (m_strExePath.find(platform::kPathSeparator) == std::string::npos)
        throw CUtilitiesException("CUtilities ctor: unable to get app name from module name");
    m_strAppName = platform::moduleName(m_strExePath);

    // A log path that is not full would land wherever the program happens to
    // run; such logs go to the private temporary folder instead.
    if (logFilePath != nullptr && platform::isFullPath(logFilePath)) {
        m_strLogFile = logFilePath;
    } else {
        // Only the folder of this name is used; without a name the log goes to the current
        // directory.
        const std::string tempName = getTempFileName(nullptr, "txt");
        const std::string tempFolder = tempName.empty() ? std::string(".") : GetDirPath(tempName);
        m_strLogFile = platform::formatString("%s/%s_appLog.txt", tempFolder.c_str(), m_strAppName.c_str());
    }

    m_strSubjectPrefix = platform::formatString("%s on %s", m_strAppName.c_str(), GetHostName().c_str());

    m_bValid = CreateLog();
    WriteToLog(platform::formatString("This file is %s", m_strLogFile.c_str()), true);
}

CUtilities::~CUtilities() {
    try {
        LogTimes();
    } catch (const CUtilitiesException&) {
        // The log is gone; a destructor has nobody to tell.
    }
    m_bValid = false;
}

bool CUtilities::GetModuleFileNameA(std::string& out) {
    const auto path = platform::executablePath();
    // A path of exactly 260 characters passes; a longer one leaves out untouched.
    if (!path || path->size() > kMaxExecutablePath)
        return false;
    out = *path;
    return true;
}

std::chrono::seconds CUtilities::GetElapsedTime() const {
    return std::chrono::seconds(platform::clock().now() - m_tStart);
}

void CUtilities::WriteMessage(const std::string& message) {
    if (!message.empty())
        WriteToLog(message, true);
}

bool CUtilities::DirectoryExists(const std::string& path, bool allowCreate) {
    std::string message;
    // The message argument selects the static overload, so this does not call itself.
    const bool exists = DirectoryExists(path, message, allowCreate);
    WriteMessage(message);
    return exists;
}

bool CUtilities::fileIsReadable(const std::string& path, bool report, const void* account) {
    std::string message;
    const bool readable = fileIsReadable(path, message, report, account);
    WriteMessage(message);
    return readable;
}

bool CUtilities::fileIsWriteable(const std::string& path, bool report) {
    std::string message;
    const bool writeable = fileIsWriteable(path, message, report);
    WriteMessage(message);
    return writeable;
}
