// Folder and file tests, numbered and temporary file names.

#include "Varlok/CUtilities.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/FindFiles.h"
#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/UniqueFd.h"
#include "platform/text/StringFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr int kTempCandidates = 1000;
constexpr size_t kReadabilityProbe = 99;
// Must stay on one line and, with its line feed, within the 255 characters that readFirstLine
// takes at once, or the comparison in writeAndReadBack would fail.
constexpr const char* kWriteTestLine = "Corvantis file write test text (CUtilities::fileIsWriteable)";
constexpr const char* kTestFileStem = "testfile";

// The parent of a top-level path is the root itself.
std::string searchPath(const std::string& path) {
    return path.empty() ? std::string(1, '/') : path;
}

// Takes at most 255 characters of the first line, without its line feed. An empty file counts as a
// failed read, because fgets then returns null. Reasons are appended to message, and line is set
// only on success.
bool readFirstLine(const std::string& path, std::string& line, std::string& message) {
    std::FILE* file = std::fopen(path.c_str(), "re");
    if (!file) {
        message += "\nFailed to open output file for readback test";
        return false;
    }
    char buffer[256];
    const bool read = std::fgets(buffer, sizeof buffer, file) != nullptr;
    std::fclose(file);
    if (!read) {
        message += "\nFailed to read data back from output file during test";
        return false;
    }
    line = buffer;
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    return true;
}

// Creates a file that did not exist, writes the test line and reads it back.
bool writeAndReadBack(const std::string& path, std::string& message) {
    // O_EXCL makes the open fail when the name is taken, so everything below, the unlink included,
    // deals with a file made here.
    platform::UniqueFd fd(
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode));
    if (!fd) {
        platform::appendFormat(
            message, "\nYou specified file\n\t<%s>\nfor output; could not open that file for writing\n",
            path.c_str());
        return false;
    }
    const std::string written = std::string(kWriteTestLine) + "\n";
    bool writeable = write(fd.get(), written.data(), written.size()) == static_cast<ssize_t>(written.size());
    fd.reset();
    if (!writeable) {
        message += "\nFailed to write test string for output file test";
    } else {
        std::string line;
        writeable = readFirstLine(path, line, message);
        if (writeable && line != kWriteTestLine) {
            platform::appendFormat(message, "\nString readback mismatch: wrote <%s>, read <%s>",
                                   kWriteTestLine, line.c_str());
            writeable = false;
        }
    }
    // The file goes whether or not the test passed; a failed deletion adds a line to message but
    // leaves the answer as it was.
    if (unlink(path.c_str()) != 0)
        message += "\nFailed to delete file after test writing";
    return writeable;
}

} // namespace

std::string CUtilities::GetDirPath(std::string_view path) {
    return platform::dirPath(path);
}

// Answers for the first match, and -1 when there is none. Only the low 32 bits of the size are
// kept: 4294967306 bytes, which is 4 GiB and 10, come back as 10.
LONG CUtilities::FileSizeBytes(const std::string& pathOrPattern) {
    const platform::FindResult found = platform::findFiles(pathOrPattern);
    if (found.matches.empty())
        return -1;
    return static_cast<LONG>(static_cast<DWORD>(found.matches.front().size & 0xFFFFFFFFu));
}

bool CUtilities::FileExists(const std::string& path) {
    const platform::FindResult found = platform::findFiles(path);
    return !found.matches.empty() && !found.matches.front().isFolder;
}

// Appends its findings to message, which also gathers those of the calls for parent folders. With
// allowCreate, missing levels are made from the top down: where only /a exists, /a/b/c reports a
// missing path, the call for /a/b makes that folder, and the second try for /a/b/c finds just the
// last level missing and makes it. Any match counts, a plain file too, so a caller that needs a
// folder must check isFolder itself.
bool CUtilities::DirectoryExists(const std::string& path, std::string& message, bool allowCreate) {
    const platform::FindResult found = platform::findFiles(searchPath(path));
    if (!found.matches.empty())
        return true;

    switch (found.error) {
    case platform::ERROR_FILE_NOT_FOUND: {
        if (!allowCreate) {
            platform::appendFormat(message, "Directory %s not found, creation disallowed", path.c_str());
            return false;
        }
        std::string note = platform::formatString("Directory %s not found, creating...", path.c_str());
        if (mkdir(path.c_str(), kFolderMode) == 0) {
            message += note + "OK";
            return true;
        }
        // errno is read before the appends below, which may allocate and change it.
        const DWORD code = platform::errorFromErrno(errno);
        message += note;
        platform::appendFormat(message, "\n\nUnable to create directory, GetLastError: %d\n%s",
                               static_cast<int>(code), path.c_str());
        return false;
    }
    case platform::ERROR_PATH_NOT_FOUND: {
        message += "ERROR_PATH_NOT_FOUND,";
        const std::string parent = GetDirPath(path);
        // A path that is its own parent has no level left to climb, so the recursion ends here.
        // Without allowCreate a missing parent ends it too.
        if (parent == path || !DirectoryExists(parent, message, allowCreate))
            return false;
        // A file in the parent's place answers true too, and the test again would come back here for ever.
        platform::FoundFile found{};
        if (!platform::statPath(searchPath(parent), found) || !found.isFolder)
            return false;
        return DirectoryExists(path, message, allowCreate);
    }
    case platform::ERROR_ACCESS_DENIED:
        message += "ERROR_ACCESS_DENIED,";
        return false;
    case platform::ERROR_NOT_READY:
        platform::appendFormat(message,
                               allowCreate
                                   ? "Failed attempting to create folder:\n\n\t%s\n\nPerhaps you specified "
                                     "empty cd drive? (ERROR_NOT_READY)"
                                   : "Folder not found:\n\n\t%s\n\nPerhaps you specified empty cd drive? "
                                     "(ERROR_NOT_READY)",
                               path.c_str());
        return false;
    case platform::ERROR_BAD_NETPATH:
        message += "ERROR_BAD_NETPATH,";
        return false;
    default:
        platform::appendFormat(message, "\n\n*** UNEXPECTED ERROR on FindFirstFile: 0x%x", found.error);
        return false;
    }
}

// The test file is made only when the attributes already allow it, so a missing or read-only
// folder is refused without writing anything.
bool CUtilities::IsDirWriteable(const std::string& path) {
    platform::FoundFile folder;
    return platform::statPath(searchPath(path), folder) && folder.isFolder && !folder.readOnly &&
           CanCreateTestFile(path);
}

// Makes a real file the way a log is made: a second CUtilities takes testPath as its log file, and
// its first WriteToLog creates it through CreateLog. CreateLog asks DirectoryExists and not
// IsDirWriteable, so the probe does not lead back here. A CUtilitiesException means no, and so
// does a test file that cannot be deleted.
bool CUtilities::CanCreateTestFile(const std::string& folder) {
    std::string name;
    // A number above those in use keeps the probe off files already there; in a folder with none
    // the name is testfile_1.txt.
    if (!NextNumericFileName(platform::formatString("%s/%s_", folder.c_str(), kTestFileStem), "txt", name))
        return false;
    const std::string testPath = platform::formatString("%s/%s", folder.c_str(), name.c_str());

    bool created = false;
    try {
        CUtilities probe("CUtilities::CanCreateTestFile", testPath.c_str(), nullptr);
        probe.WriteToLog(
            "This file is used to test file creatability but should have been deleted afterwards.\n"
            "This indicates that all is not well in CUtilities::CanCreateTestFile\n",
            true);
        created = FileExists(testPath);
    } catch (const CUtilitiesException&) {
        created = false;
    }
    if (unlink(testPath.c_str()) != 0)
        return false;
    return created;
}

// Numbers are hexadecimal and the result is one above the highest, with gaps left unfilled: beside
// run_9.txt and run_a.txt the prefix /logs/run_ gives run_b.txt, and with no match run_1.txt. out
// holds the name without its folder and is set only on success. No file is made, so the name is
// not reserved.
bool CUtilities::NextNumericFileName(const std::string& prefix, const char* extension, std::string& out) {
    const std::string ext = extension ? extension : "";
    const platform::FindResult found =
        platform::findFiles(platform::formatString("%s*.%s", prefix.c_str(), ext.c_str()));
    // A search that broke off may have missed the highest number.
    if (found.brokenOffError != 0)
        return false;
    const std::string stem = platform::fileName(prefix);

    unsigned highest = 0;
    for (const platform::FoundFile& file : found.matches) {
        unsigned number = 0;
        if (file.name.size() > stem.size() &&
            std::sscanf(file.name.c_str() + stem.size(), "%x", &number) == 1 && number > highest)
            highest = number;
    }
    out = platform::formatString("%s%x.%s", stem.c_str(), highest + 1, ext.c_str());
    return true;
}

// Starts message afresh, where DirectoryExists and the file tests append to theirs. Tries the
// suffixes 0 to 999 and returns a full path, or an empty string on failure. The path comes back
// without an open file, so opening or creating it is left to the caller.
std::string CUtilities::getTempFileName(std::string& message, const char* prefix, const char* extension) {
    constexpr const char* kContext = "CUtilities::getTempFileName";
    message = platform::formatString("%s {\n", kContext);
    const std::string failureLine = platform::formatString("%s - %s - }\n", kContext, "FAILED");

    const auto folder = platform::privateTempFolder();
    if (!folder) {
        platform::appendFormat(message, "\nGetTempPath fail, return code: %ld; ", 0L);
        platform::appendFormat(message, "GetLastError: %ld",
                               static_cast<long>(platform::errorFromErrno(errno)));
        message += failureLine;
        return {};
    }

    int n = 0;
    for (; n < kTempCandidates; ++n) {
        const std::string candidate = platform::formatString(
            "%s/%s_%d.%s", folder->c_str(), prefix ? prefix : "temp", n, extension ? extension : "");
        platform::UniqueFd existing(open(candidate.c_str(), O_RDONLY | O_CLOEXEC));
        if (existing)
            continue;
        // A candidate that fails the write test ends the search instead of moving on to the next
        // number. fileIsWriteable has already appended its reason to message.
        if (!fileIsWriteable(candidate, message, true))
            break;
        platform::appendFormat(message, "\nSuccessfully test-created then deleted temp file %s",
                               candidate.c_str());
        return candidate;
    }
    platform::appendFormat(
        message,
        "Failed to create temp file (prefix/ext: %s , %s) in folder %s\nwith numeric suffices 0 to %x",
        prefix ? prefix : "none", extension ? extension : "none", folder->c_str(), static_cast<unsigned>(n));
    message += failureLine;
    return {};
}

std::string CUtilities::getTempFileName(const char* prefix, const char* extension) {
    std::string discarded;
    return getTempFileName(discarded, prefix, extension);
}

// The read matters besides the open: a folder opens for reading but fails the read. An empty file
// passes, as read then returns 0. Without report a failed open adds nothing to message, while a
// failed read still adds its first line.
bool CUtilities::fileIsReadable(const std::string& path, std::string& message, bool report,
                                const void* /*account*/) {
    platform::UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        if (report) {
            platform::appendFormat(
                message, "\nYou specified file\n\t<%s>\nfor input; could not open that file for reading\n",
                path.c_str());
            platform::appendFormat(message, "\nFile is not readable: <%s>", path.c_str());
        }
        return false;
    }
    char probe[kReadabilityProbe];
    if (read(fd.get(), probe, sizeof probe) < 0) {
        message += "\nFailed to read data in input file test";
        if (report)
            platform::appendFormat(message, "\nFile is not readable: <%s>", path.c_str());
        return false;
    }
    return true;
}

// The checks run from the outside in: folder present, folder writeable, then the file itself, so
// an existing file in a read-only folder is refused whatever its own attributes. An empty path
// fails at once. report governs only the closing line; the reasons before it are appended either
// way.
bool CUtilities::fileIsWriteable(const std::string& path, std::string& message, bool report) {
    bool writeable = false;
    if (!path.empty()) {
        const std::string folder = GetDirPath(path);
        platform::FoundFile existing;
        if (!DirectoryExists(folder, message, false)) {
            platform::appendFormat(
                message, "\nYou specified file\n\t<%s>\nfor output but folder\n\t<%s>\ndoes not exist\n",
                path.c_str(), folder.c_str());
        } else if (!IsDirWriteable(folder)) {
            platform::appendFormat(
                message, "\nYou specified file\n\t<%s>\nfor output but folder\n\t<%s>\nis not writeable\n",
                path.c_str(), folder.c_str());
        } else if (platform::statPath(path, existing)) {
            // An existing file is judged by its attributes; nothing is written to it.
            writeable = !existing.isFolder && !existing.readOnly;
        } else {
            writeable = writeAndReadBack(path, message);
        }
    }
    if (!writeable && report)
        platform::appendFormat(message, "\nFile is not writeable: <%s>", path.c_str());
    return writeable;
}

bool CUtilities::TestFileDirWriteableFuncs() {
    // A scratch tree standing in for a drive: a folder, a missing folder, and
    // a writeable, a read-only and a missing file at both levels.
    const auto temp = platform::privateTempFolder();
    if (!temp)
        return false;
    // The process id keeps two runs at the same time out of each other's tree.
    const std::string root =
        platform::formatString("%s/selftest-%d", temp->c_str(), static_cast<int>(getpid()));
    const std::string folder = root + "/folder";
    if (!platform::makeFolders(folder, kFolderMode))
        return false;
    for (const std::string& base : {root, folder}) {
        // The temporary closes its descriptor at once; the empty file and its mode are what the
        // cases need. Mode 0400 makes the second file read-only.
        platform::UniqueFd(open((base + "/writeable.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        platform::UniqueFd(open((base + "/readonly.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0400));
    }

    struct Case {
        std::string path;
        bool isFolder;
        bool expected;
    };
    // A missing file expects true because it could be created, a missing folder false because
    // IsDirWriteable creates none.
    const Case cases[] = {
        {root, true, true},
        {folder, true, true},
        {root + "/missing", true, false},
        {root + "/writeable.txt", false, true},
        {root + "/readonly.txt", false, false},
        {root + "/missing.txt", false, true},
        {folder + "/writeable.txt", false, true},
        {folder + "/readonly.txt", false, false},
        {folder + "/missing.txt", false, true},
    };
    bool allMatch = true;
    for (const Case& c : cases) {
        const bool answer = c.isFolder ? IsDirWriteable(c.path) : fileIsWriteable(c.path, true);
        if (answer != c.expected) {
            // A mismatch leaves only the loop, so the clean-up below still runs.
            allMatch = false;
            break;
        }
    }

    // The inner folder comes before root because rmdir removes only empty directories.
    for (const std::string& base : {folder, root}) {
        unlink((base + "/writeable.txt").c_str());
        unlink((base + "/readonly.txt").c_str());
        rmdir(base.c_str());
    }
    return allMatch;
}
