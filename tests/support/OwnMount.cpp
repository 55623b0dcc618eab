/*
 * Probes by really mounting a tmpfs at the path, in a child's own user and mount namespaces: the
 * mount ends with the child, so a success leaves nothing to undo.
 */
#include "tests/support/OwnMount.h"

#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace testing_support {

std::optional<std::string> whyNoOwnMount(const std::string& path) {
    if (access(kUnshare, X_OK) != 0)
        return std::string(kUnshare) + " cannot be run: " + std::strerror(errno);
    ChildProcess mount(kUnshare, {"-Urm", "mount", "-t", "tmpfs", "tmpfs", path}, ErrorOutput::WithOutput);
    std::string told = mount.remainingOutput();
    if (mount.wait() == 0)
        return std::nullopt;
    while (!told.empty() && told.back() == '\n')
        told.pop_back();
    return "no file system of the test's own can be mounted at " + path + ": " + told;
}

} // namespace testing_support
