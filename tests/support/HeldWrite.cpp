#include "tests/support/HeldWrite.h"

#include "tests/support/ChildCommands.h"

#include <cerrno>
#include <cstddef>
#include <future>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace testing_support {
namespace {

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "no system call architecture for this machine"
#endif

// Writes to descriptors past standard error go to the supervisor.
constexpr sock_filter kFileWrites[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_write, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    // The descriptor's low half, on a little-endian machine.
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
    BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, STDERR_FILENO + 1, 0, 1),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
};

// Whether the write goes to a regular file: a sanitizer probes memory with
// writes to a pipe of its own, which go through.
bool writesToARegularFile(const seccomp_notif& request) {
    const std::string descriptor =
        "/proc/" + std::to_string(request.pid) + "/fd/" + std::to_string(request.data.args[0]);
    struct stat target {};
    return stat(descriptor.c_str(), &target) == 0 && S_ISREG(target.st_mode);
}

// Answers the held write once input closes, and lets every other one through.
void supervise(std::future<int> filter) {
    const int listener = filter.get();
    if (listener < 0)
        return;
    for (bool held = false;;) {
        seccomp_notif request{};
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        seccomp_notif_resp answer{};
        answer.id = request.id;
        if (!held && writesToARegularFile(request)) {
            held = true;
            report("held");
            holdUntilInputCloses();
            answer.error = -ENOSPC;
        } else {
            answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        }
        (void)ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }
}

} // namespace

bool holdNextFileWrite() {
    sock_fprog program{static_cast<unsigned short>(std::size(kFileWrites)),
                       const_cast<sock_filter*>(kFileWrites)};
    // Started before the filter, so that neither the supervisor's writes nor
    // those of the thread's start (a sanitizer's among them) are held.
    std::promise<int> filter;
    std::thread(supervise, filter.get_future()).detach();
    long listener = -1;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0)
        listener = syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program);
    filter.set_value(static_cast<int>(listener));
    return listener >= 0;
}

} // namespace testing_support
