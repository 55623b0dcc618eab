#pragma once
// Makes the system refuse calls of the calling thread, and of the threads it
// starts later, with an error, as a file system or a sandbox that does not
// offer them would.

#include <cstdint>
#include <span>
#include <vector>

namespace testing_support {

struct RefusedCall {
    unsigned number; // the system call
    int error;
    int flagsArgument = -1; // where only calls with the flag are refused, the argument with the flags
    std::uint32_t flag = 0;
};

// The calls that give a file a hard link (link, linkat).
[[nodiscard]] std::vector<RefusedCall> refusedLinks(int error);
// The opens that ask for an unnamed file (O_TMPFILE).
[[nodiscard]] std::vector<RefusedCall> refusedUnnamedFiles(int error);
// The renames that swap two names (RENAME_EXCHANGE).
[[nodiscard]] std::vector<RefusedCall> refusedSwaps(int error);

// The calls that take and signal a process through a pidfd (pidfd_open, pidfd_send_signal).
[[nodiscard]] std::vector<RefusedCall> refusedProcessHandles(int error);

// False, reported as SeccompFilter.h says, where the system gives no filter.
[[nodiscard]] bool refuseCalls(std::span<const RefusedCall> calls);

} // namespace testing_support
