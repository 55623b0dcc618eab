/*
 * Turns a list of RefusedCall entries into a classic BPF program for seccomp. The list makers name
 * the calls, and refuseCalls puts an architecture test first, then one check per entry, then an
 * allow for whatever no check refused. The checks share the accumulator, which must hold the
 * call's number whenever one of them begins.
 */
#include "tests/support/RefusedCalls.h"

#include "tests/support/SeccompFilter.h"

#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>

namespace testing_support {
namespace {

constexpr sock_filter loadNumber() {
    return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
}

// Each call's check stands on its own: it begins with the call's number
// loaded and, where it does not refuse, ends with it loaded again.
void addCheck(std::vector<sock_filter>& program, const RefusedCall& call) {
    // The mask keeps the error within the low 16 bits, so that it cannot change the action above
    // them.
    const std::uint32_t refusal =
        SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(call.error) & SECCOMP_RET_DATA);
    if (call.flagsArgument < 0) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call.number, 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, refusal));
        return;
    }
    // Another number skips all four instructions below, with the number still loaded. The right
    // number without the flag skips only the return and so reaches the reload; adding an
    // instruction here means changing these jump counts.
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call.number, 0, 4));
    // The flags' low half, on a little-endian machine.
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS,
                               static_cast<std::uint32_t>(offsetof(seccomp_data, args) +
                                                          sizeof(std::uint64_t) * call.flagsArgument)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, call.flag, 0, 1));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, refusal));
    program.push_back(loadNumber());
}

} // namespace

std::vector<RefusedCall> refusedLinks(int error) {
    std::vector<RefusedCall> calls{{__NR_linkat, error}};
#ifdef __NR_link
    calls.push_back({__NR_link, error});
#endif
    return calls;
}

std::vector<RefusedCall> refusedUnnamedFiles(int error) {
    // O_TMPFILE carries O_DIRECTORY, which other opens ask for too.
    constexpr std::uint32_t kUnnamed = O_TMPFILE & ~O_DIRECTORY;
    // Openat takes its flags as argument 2, open as argument 1. For openat the check loads offset
    // 16 + 8 * 2 = 32.
    std::vector<RefusedCall> calls{{__NR_openat, error, 2, kUnnamed}};
#ifdef __NR_open
    calls.push_back({__NR_open, error, 1, kUnnamed});
#endif
    return calls;
}

std::vector<RefusedCall> refusedSwaps(int error) {
    return {{__NR_renameat2, error, 4, RENAME_EXCHANGE}};
}

std::vector<RefusedCall> refusedProcessHandles(int error) {
    return {{__NR_pidfd_open, error}, {__NR_pidfd_send_signal, error}};
}

bool refuseCalls(std::span<const RefusedCall> calls) {
    // Call numbers differ between architectures, so a match jumps over the early allow to the
    // checks, and a call of another architecture is let through unchecked.
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kSystemCallArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        loadNumber(),
    };
    for (const RefusedCall& call : calls)
        addCheck(program, call);
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return installFilter(program, false) >= 0;
}

} // namespace testing_support
