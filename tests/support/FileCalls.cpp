/*
 * Builds the lists of system calls for a seccomp filter, each entry a call number with its action
 * and, where needed, one argument to test. Arguments count from zero, so the flags of openat are
 * argument 2 and those of renameat2 argument 4. Newer architectures lack older calls such as link
 * and open, hence the #ifdefs; where both forms exist both are listed, since a program may use
 * either.
 */
#include "tests/support/FileCalls.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

std::vector<FilteredCall> linkCalls(std::uint32_t action) {
    std::vector<FilteredCall> calls{{__NR_linkat, action}};
#ifdef __NR_link
    calls.push_back({__NR_link, action});
#endif
    return calls;
}

std::vector<FilteredCall> unnamedFileOpens(std::uint32_t action) {
    // O_TMPFILE carries O_DIRECTORY, which other opens ask for too.
    constexpr std::uint32_t kUnnamed = O_TMPFILE & ~O_DIRECTORY;
    std::vector<FilteredCall> calls{
        {.number = __NR_openat, .action = action, .argument = 2, .value = kUnnamed}};
#ifdef __NR_open
    // open takes no folder descriptor in front, so its flags stand one place earlier than those of
    // openat.
    calls.push_back({.number = __NR_open, .action = action, .argument = 1, .value = kUnnamed});
#endif
    return calls;
}

std::vector<FilteredCall> nameSwaps(std::uint32_t action) {
    return {{.number = __NR_renameat2, .action = action, .argument = 4, .value = RENAME_EXCHANGE}};
}

std::vector<FilteredCall> keepingRenames(std::uint32_t action) {
    return {{.number = __NR_renameat2, .action = action, .argument = 4, .value = RENAME_NOREPLACE}};
}

std::vector<FilteredCall> flaggedRenames(std::uint32_t action) {
    return {{__NR_renameat2, action}};
}

std::vector<FilteredCall> plainRenames(std::uint32_t action) {
    // Some architectures have neither call, and the list is then empty.
    std::vector<FilteredCall> calls;
#ifdef __NR_rename
    calls.push_back({__NR_rename, action});
#endif
#ifdef __NR_renameat
    calls.push_back({__NR_renameat, action});
#endif
    return calls;
}

std::vector<FilteredCall> unlinkCalls(std::uint32_t action) {
    std::vector<FilteredCall> calls{{__NR_unlinkat, action}};
#ifdef __NR_unlink
    calls.push_back({__NR_unlink, action});
#endif
    return calls;
}

std::vector<FilteredCall> truncateCalls(std::uint32_t action) {
    return {{__NR_ftruncate, action}};
}

// The bound is 3, so a helper's reports on standard output still go through.
std::vector<FilteredCall> fileWrites(std::uint32_t action) {
    return {{.number = __NR_write,
             .action = action,
             .argument = 0,
             .test = FilteredCall::Test::AtLeast,
             .value = STDERR_FILENO + 1}};
}

std::vector<FilteredCall> lockCalls(std::uint32_t action) {
    return {{__NR_flock, action}};
}

} // namespace testing_support
