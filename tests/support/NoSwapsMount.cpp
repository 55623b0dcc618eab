/*
 * Runs bindfs as a child process to mount one folder at another, and fusermount to take the mount
 * away. Each step that fails puts its reason in m_whyNot, and the destructor unmounts only where
 * no reason was kept.
 */
#include "tests/support/NoSwapsMount.h"

#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace testing_support {
namespace {

// The tool that takes a FUSE mount away, of whichever FUSE version bindfs uses.
const char* fusermount() {
    return access("/usr/bin/fusermount3", X_OK) == 0 ? "/usr/bin/fusermount3" : "/usr/bin/fusermount";
}

} // namespace

NoSwapsMount::NoSwapsMount(const std::string& folder, const std::string& at) : m_at(at) {
    // Checked before bindfs is started, while errno still tells why the device cannot be opened
    // for reading and writing.
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
        m_whyNot = std::string("no FUSE file system can be mounted: /dev/fuse: ") + std::strerror(errno);
        return;
    }
    if (access(kBindfs, X_OK) != 0) {
        m_whyNot = std::string(kBindfs) + " cannot be run: " + std::strerror(errno);
        return;
    }
    ChildProcess mount(kBindfs, {folder, at}, ErrorOutput::WithOutput);
    std::string told = mount.remainingOutput();
    if (mount.wait() == 0)
        return;
    while (!told.empty() && told.back() == '\n')
        told.pop_back();
    m_whyNot = "bindfs cannot mount " + folder + " at " + at + ": " + told;
}

NoSwapsMount::~NoSwapsMount() {
    if (m_whyNot)
        return;
    // With -z the mount is detached at once, even while something below it is still open.
    ChildProcess unmount(fusermount(), {"-u", "-z", m_at}, ErrorOutput::WithOutput);
    (void)unmount.remainingOutput();
    (void)unmount.wait();
}

} // namespace testing_support
