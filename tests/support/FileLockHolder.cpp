// Holds files' locks as another program of the same user may, and reports on
// standard output:
//   hold <path> [ms]                takes the file's flock, "held", then keeps it until input
//                                   closes or the ms passed; a file put in the path's place
//                                   (a log started anew) is locked too, each reported "held"
//   hold-then-append <path> <ms> <text>
//                                   takes the flock, "held", waits ms, appends the text,
//                                   lets go, "released"

#include "platform/fs/UniqueFd.h"
#include "platform/fs/WriteAll.h"
#include "tests/support/ChildCommands.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using namespace testing_support;

constexpr int kFollowPeriodMs = 5;

platform::UniqueFd lockedFile(const std::string& path) {
    platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
    if (fd && ::flock(fd.get(), LOCK_EX) != 0)
        fd.reset();
    return fd;
}

ino_t inodeOf(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? status.st_ino : 0;
}

bool inputClosed(int timeoutMs) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, timeoutMs) <= 0)
        return false;
    char ignored[64];
    return ::read(STDIN_FILENO, ignored, sizeof ignored) <= 0;
}

int hold(const std::string& path, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::vector<platform::UniqueFd> held;
    held.push_back(lockedFile(path));
    if (!held.back())
        return 1;
    report("held");
    while (!inputClosed(kFollowPeriodMs) && std::chrono::steady_clock::now() < end) {
        struct stat now {};
        if (::stat(path.c_str(), &now) != 0 || now.st_ino == inodeOf(held.back().get()))
            continue;
        held.push_back(lockedFile(path));
        if (!held.back())
            return 1;
        report("held");
    }
    return 0;
}

int holdThenAppend(const std::string& path, int ms, const std::string& text) {
    platform::UniqueFd fd = lockedFile(path);
    if (!fd)
        return 1;
    report("held");
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    if (!platform::writeAll(fd.get(), text.data(), text.size()))
        return 1;
    fd.reset();
    report("released");
    return 0;
}

const ChildCommand kCommands[] = {
    {"hold", 1,
     [](const Arguments& a) {
         return hold(a[1],
                     a.size() > 2 ? std::chrono::milliseconds(std::stoi(a[2])) : std::chrono::hours(24));
     }},
    {"hold-then-append", 3, [](const Arguments& a) { return holdThenAppend(a[1], std::stoi(a[2]), a[3]); }},
};

} // namespace

int main(int argc, char** argv) {
    return runChildCommand(argc, argv, kCommands);
}
