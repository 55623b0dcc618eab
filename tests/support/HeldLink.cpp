#include "tests/support/HeldLink.h"

#include "tests/support/SeccompFilter.h"

#include <cstddef>
#include <sys/syscall.h>

namespace testing_support {
namespace {

#ifdef __NR_link
constexpr unsigned kLink = __NR_link;
#else
constexpr unsigned kLink = __NR_linkat;
#endif

constexpr sock_filter kLinks[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kSystemCallArchitecture, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 1, 0),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kLink, 0, 1),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
};

bool anyLink(const seccomp_notif&) {
    return true;
}

} // namespace

bool holdNextLink() {
    return holdFirstCall(kLinks, anyLink, 0);
}

} // namespace testing_support
