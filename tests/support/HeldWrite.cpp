#include "tests/support/HeldWrite.h"

#include "tests/support/SeccompFilter.h"

#include <cerrno>
#include <cstddef>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {
namespace {

// Writes to descriptors past standard error go to the supervisor.
constexpr sock_filter kFileWrites[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kSystemCallArchitecture, 1, 0),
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

} // namespace

bool holdNextFileWrite() {
    return holdFirstCall(kFileWrites, writesToARegularFile, ENOSPC);
}

} // namespace testing_support
