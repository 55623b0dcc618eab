/*
 * Reads processes out of /proc: numeric directory names give the ids, and the exe, comm, status
 * and stat entries under an id give its program, short name, users and start time.
 * snapshotProcesses builds on the id list and queries the ids one by one. No state is kept between
 * calls, so a process may end between two reads; the functions that take an id report that as an
 * empty result or an error code.
 */
#include "platform/process/ProcessList.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace platform::process {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::string procPath(pid_t pid, const char* entry) {
    return formatString("/proc/%d/%s", static_cast<int>(pid), entry);
}

// Accepts a name only when the whole of it is a positive decimal number that fits an int: "1234"
// gives 1234, "self" does not parse, and "12ab" stops before its end.
std::optional<pid_t> pidOfEntry(const char* name) {
    const std::string_view text(name);
    int pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || pid <= 0)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

// The kernel's name of the process (at most 15 characters); nothing when it is gone.
std::optional<std::string> shortNameOf(pid_t pid) {
    std::ifstream in(procPath(pid, "comm"));
    std::string name;
    if (!std::getline(in, name))
        return std::nullopt;
    return name;
}

// Both numbers mean there is no executable to name, so callers get one code for them; others, such
// as EACCES, keep their own meaning.
DWORD errorOfLink(int err) {
    return err == ENOENT || err == ESRCH ? ERROR_FILE_NOT_FOUND : errorFromErrno(err);
}

} // namespace

std::optional<std::vector<pid_t>> listProcessIds() {
    const std::unique_ptr<DIR, DirCloser> dir(::opendir("/proc"));
    if (!dir)
        return std::nullopt;
    std::vector<pid_t> ids;
    while (const dirent* entry = ::readdir(dir.get()))
        if (const auto pid = pidOfEntry(entry->d_name))
            ids.push_back(*pid);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<std::vector<ProcessInfo>> snapshotProcesses() {
    const auto ids = listProcessIds();
    if (!ids)
        return std::nullopt;
    std::vector<ProcessInfo> processes;
    processes.reserve(ids->size());
    for (pid_t pid : *ids) {
        std::string path;
        // Any failure here, a refused link included, falls back to the short name, so only a
        // process that yields neither is left out.
        if (executableOf(pid, path) == ERROR_SUCCESS)
            processes.push_back({pid, fileName(path)});
        else if (auto name = shortNameOf(pid))
            processes.push_back({pid, std::move(*name)});
        // Otherwise it ended while the snapshot was taken.
    }
    return processes;
}

DWORD executableOf(pid_t pid, std::string& path) {
    path.clear();
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(procPath(pid, "exe").c_str(), target.data(), target.size());
    if (length < 0)
        return errorOfLink(errno);
    // readlink cuts a long target without an error, so a full buffer cannot be told from a cut
    // one: 4095 bytes pass, 4096 are refused.
    if (static_cast<std::size_t>(length) == target.size())
        return ERROR_FILENAME_EXCED_RANGE;
    target.resize(static_cast<std::size_t>(length));
    path = std::move(target);
    return ERROR_SUCCESS;
}

std::optional<ProcessOwner> ownerOf(pid_t pid) {
    std::ifstream in(procPath(pid, "status"));
    constexpr std::string_view kUidField = "Uid:";
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(kUidField))
            continue;
        unsigned long real = 0;
        unsigned long effective = 0;
        // The line holds the real, effective, saved and file-system ids in that order; the first
        // two are taken.
        if (std::sscanf(line.c_str() + kUidField.size(), "%lu %lu", &real, &effective) != 2)
            return std::nullopt;
        return ProcessOwner{static_cast<uid_t>(real), static_cast<uid_t>(effective)};
    }
    return std::nullopt;
}

std::optional<ProcessLife> lifeOf(pid_t pid) {
    std::ifstream in(procPath(pid, "stat"));
    std::string stat;
    if (!std::getline(in, stat))
        return std::nullopt;
    // The short name in parentheses may hold anything, parentheses too; the
    // state is the third field and the start time the 22nd.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    ProcessLife life;
    fields >> life.state;
    std::string skipped;
    // Steps over fields 4 to 21, 18 in all, so that the next read is the 22nd; a line that is too
    // short fails that read.
    for (int field = 4; field < 22; ++field)
        fields >> skipped;
    if (!(fields >> life.startTime))
        return std::nullopt;
    return life;
}

} // namespace platform::process
