#include "platform/fs/FindFiles.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace platform {
namespace {

FoundFile describe(std::string name, const struct stat& info) {
    FoundFile file;
    file.name = std::move(name);
    file.isFolder = S_ISDIR(info.st_mode);
    file.readOnly = (info.st_mode & S_IWUSR) == 0;
    file.size = static_cast<std::uint64_t>(info.st_size);
    return file;
}

// Windows reports a missing folder on the way as "path not found".
DWORD missingPathError(const std::string& path) {
    struct stat info {};
    const std::string folder = dirPath(path);
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? DWORD{ERROR_FILE_NOT_FOUND}
                                                                     : DWORD{ERROR_PATH_NOT_FOUND};
}

bool hasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

} // namespace

bool matchesWildcard(std::string_view name, std::string_view pattern) {
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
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
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool statPath(const std::string& path, FoundFile& out) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return false;
    out = describe(fileName(path), info);
    return true;
}

FindResult findFiles(const std::string& pattern) {
    FindResult result;
    const std::string name = fileName(pattern);
    if (!hasWildcard(name)) {
        struct stat info {};
        if (stat(pattern.c_str(), &info) == 0)
            result.matches.push_back(describe(name, info));
        else
            result.error =
                errno == ENOENT || errno == ENOTDIR ? missingPathError(pattern) : errorFromErrno(errno);
        return result;
    }

    const std::string folder = dirPath(pattern);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) {
        result.error =
            errno == ENOENT || errno == ENOTDIR ? DWORD{ERROR_PATH_NOT_FOUND} : errorFromErrno(errno);
        return result;
    }
    while (const dirent* entry = readdir(dir.get())) {
        std::string entryName = entry->d_name;
        struct stat info {};
        if (matchesWildcard(entryName, name) && stat(joinPath(folder, entryName).c_str(), &info) == 0)
            result.matches.push_back(describe(std::move(entryName), info));
    }
    std::sort(result.matches.begin(), result.matches.end(),
              [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    if (result.matches.empty())
        result.error = ERROR_FILE_NOT_FOUND;
    return result;
}

} // namespace platform
