/*
 * Answers a search either by describing one path or by reading a folder and matching its entries.
 * findFiles chooses by the last component of the pattern: wildcards need the folder, a plain name
 * is tried directly first. Both ways fill a FoundFile through describePath, whose statx call obeys
 * the link option, and a failed search carries a Win32 error number in its result.
 */
#include "platform/fs/FindFiles.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {
namespace {

std::int64_t secondsOf(const struct statx_timestamp& stamp) {
    return stamp.tv_sec;
}

FoundFile describe(std::string name, const struct statx& info) {
    FoundFile file;
    file.name = std::move(name);
    file.isFolder = S_ISDIR(info.stx_mode);
    file.readOnly = (info.stx_mode & S_IWUSR) == 0;
    file.isLink = S_ISLNK(info.stx_mode);
    file.size = info.stx_size;
    file.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    file.times.lastWrite = secondsOf(info.stx_mtime);
    file.times.lastAccess = secondsOf(info.stx_atime);
    // Filesystems without a birth time leave STATX_BTIME out of the returned mask, and stx_btime
    // then holds nothing usable.
    file.times.creation = secondsOf((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime);
    return file;
}

// errno of the failure, or 0.
int describePath(const std::string& path, const FindOptions& options, FoundFile& out) {
    struct statx info {};
    const int flags = options.followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
    if (statx(AT_FDCWD, path.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return errno;
    out = describe(fileName(path), info);
    return 0;
}

// Windows reports a missing folder on the way as "path not found".
DWORD missingPathError(const std::string& path) {
    // ENOENT alone does not tell which component is missing, so the folder is looked up by itself.
    struct stat info {};
    const std::string folder = dirPath(path);
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? DWORD{ERROR_FILE_NOT_FOUND}
                                                                     : DWORD{ERROR_PATH_NOT_FOUND};
}

bool hasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

char folded(char c, NameCase nameCase) {
    return nameCase == NameCase::ignored && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

FindResult findOne(const std::string& path, const FindOptions& options) {
    FindResult result;
    FoundFile file;
    if (const int err = describePath(path, options, file); err == 0)
        result.matches.push_back(std::move(file));
    else
        result.error = err == ENOENT || err == ENOTDIR ? missingPathError(path) : errorFromErrno(err);
    return result;
}

FindResult listFolder(const std::string& folder, const std::string& pattern, const FindOptions& options) {
    FindResult result;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) {
        result.error =
            errno == ENOENT || errno == ENOTDIR ? DWORD{ERROR_PATH_NOT_FOUND} : errorFromErrno(errno);
        return result;
    }
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const dirent* entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                result.brokenOffError = errorFromErrno(errno);
            break;
        }
        FoundFile file;
        // An entry that disappears between reading and describing, or a dangling link being
        // followed, is left out without an error.
        if (matchesWildcard(entry->d_name, pattern, options.nameCase) &&
            describePath(joinPath(folder, entry->d_name), options, file) == 0)
            result.matches.push_back(std::move(file));
    }
    // readdir promises no order; sorting by bytes puts B before a.
    std::sort(result.matches.begin(), result.matches.end(),
              [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    if (result.matches.empty())
        result.error = ERROR_FILE_NOT_FOUND;
    return result;
}

} // namespace

// Goes forward through both strings and on a mismatch returns to the latest star, which then takes
// one more character. For abcb and *b, the star first takes a and b matches too early; the star
// then grows to abc and the last b matches.
bool matchesWildcard(std::string_view name, std::string_view pattern, NameCase nameCase) {
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == '?' || folded(pattern[p], nameCase) == folded(name[n], nameCase))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest; any other leftover means that the name was too short.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool statPath(const std::string& path, FoundFile& out, const FindOptions& options) {
    return describePath(path, options, out) == 0;
}

FindResult findFiles(const std::string& pattern, const FindOptions& options) {
    const std::string name = fileName(pattern);
    if (hasWildcard(name))
        return listFolder(dirPath(pattern), name, options);
    // An exact hit returns before the folder is read. With case ignored, a plain name used as the
    // pattern can match several entries, such as README and Readme.
    FindResult exact = findOne(pattern, options);
    // A name in another case is only found by reading the folder.
    if (options.nameCase == NameCase::ignored && exact.error == ERROR_FILE_NOT_FOUND)
        return listFolder(dirPath(pattern), name, options);
    return exact;
}

} // namespace platform
