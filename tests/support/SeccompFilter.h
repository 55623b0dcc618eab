#pragma once
// Seccomp filters that the tests' helper programs put on themselves, to hold
// a system call or refuse it as a slow or a limited file system would.

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace testing_support {

#if defined(__x86_64__)
inline constexpr unsigned kSystemCallArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
inline constexpr unsigned kSystemCallArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "no system call architecture for this machine"
#endif

// What a helper reports first where the system gives it no filter, and why.
inline constexpr std::string_view kNoFilter = "no seccomp filter: ";

// Whether the helper's line says that it has no filter: the test is skipped
// with that line as its reason.
[[nodiscard]] inline bool hasNoFilter(const std::optional<std::string>& line) {
    return line && line->starts_with(kNoFilter);
}

// Puts the filter on the calling thread and the threads it starts later.
// With a listener, its descriptor, else 0; -1 where the system gives no
// filter, which is then reported.
int installFilter(std::span<const sock_filter> program, bool withListener);

// Holds the first call that the filter hands over and the choice picks,
// inside the system call, until the helper's standard input closes, and then
// fails it with the error, or lets it go on where the error is 0. It reports
// "held" once it holds; every other call goes on. False where the system
// gives no filter.
[[nodiscard]] bool holdFirstCall(std::span<const sock_filter> program, bool (*picks)(const seccomp_notif&),
                                 int errorOnceReleased);

} // namespace testing_support
