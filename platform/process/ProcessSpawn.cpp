/*
 * Starts programs with posix_spawn, either handing the child's id to the caller or following the
 * child to its end on a detached thread. startProgram relies on spawnProgram for the start itself.
 * After spawnProgram alone, reaping the child is up to the caller.
 */
#include "platform/process/ProcessSpawn.h"

#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/process/ProcessEnd.h"
#include "platform/process/StartSignals.h"
#include "platform/threads/StartThread.h"

#include <cerrno>
#include <spawn.h>

extern char** environ;

namespace platform::process {
namespace {

// Owns posix_spawnattr_t.
class SpawnAttributes {
public:
    // The result is kept because a constructor cannot return it: prepare() reports it as ENOMEM,
    // and the destructor leaves attributes alone that were never initialised.
    SpawnAttributes() { m_ready = ::posix_spawnattr_init(&m_attributes) == 0; }
    ~SpawnAttributes() {
        if (m_ready)
            ::posix_spawnattr_destroy(&m_attributes);
    }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    [[nodiscard]] int prepare() { return m_ready ? setStartSignals(m_attributes, 0) : ENOMEM; }
    [[nodiscard]] const posix_spawnattr_t* get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes{};
    bool m_ready = false;
};

} // namespace

DWORD spawnProgram(const std::string& path, const std::vector<std::string>& arguments, pid_t& pid) {
    pid = 0;
    if (!isFullPath(path) || arguments.empty())
        return ERROR_INVALID_PARAMETER;
    // The pointers borrow the strings of arguments, which outlive the spawn call. The cast only
    // satisfies the parameter type, and the closing null marks the end of the vector.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    SpawnAttributes attributes;
    if (const int result = attributes.prepare(); result != 0)
        return errorFromErrno(result);
    pid_t child = 0;
    // posix_spawn returns its error instead of setting errno. pid is assigned only after success,
    // so it stays 0 on every failure.
    if (const int result =
            ::posix_spawn(&child, path.c_str(), nullptr, attributes.get(), argv.data(), environ);
        result != 0)
        return errorFromErrno(result);
    pid = child;
    return ERROR_SUCCESS;
}

DWORD startProgram(const std::string& path, const std::vector<std::string>& arguments) {
    pid_t pid = 0;
    const DWORD error = spawnProgram(path, arguments, pid);
    // Reaping it when it ends keeps no zombie behind.
    if (error == ERROR_SUCCESS)
        startThread([pid] { (void)waitForChild(pid); }).detach();
    return error;
}

} // namespace platform::process
