#pragma once
// Seccomp filters that the tests' helper programs put on themselves or on the
// programs they run, to hold a system call or refuse it as a slow or a limited
// file system, an older kernel or a sandbox would.

#include <cstdint>
#include <linux/audit.h>
#include <linux/seccomp.h>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The call goes to the filter's listener, and waits there for its answer.
inline constexpr std::uint32_t kHandedOver = SECCOMP_RET_USER_NOTIF;

// The call fails at once with the error.
[[nodiscard]] constexpr std::uint32_t refusal(int error) {
    return SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA);
}

// The refusal with the error of that name (ENOSYS, EPERM, EOPNOTSUPP, EINVAL,
// ENOSPC); nothing for one it does not know.
[[nodiscard]] std::optional<std::uint32_t> refusalNamed(std::string_view error);

// Calls of one number that the filter takes with the action: all of them, or
// only those whose argument (its low half, on a little-endian machine) has the
// flag set, is the value or, for a descriptor, is at least the value.
struct FilteredCall {
    enum class Test { HasFlag, Is, AtLeast };

    unsigned number;
    std::uint32_t action;
    int argument = -1;
    Test test = Test::HasFlag;
    std::uint32_t value = 0;
};

// Puts a filter that takes the calls, and lets every other go on, on the
// calling thread and the threads and programs it starts later. With a
// listener, where a call is handed over, its descriptor, else 0; -1 where the
// system gives no filter, or hands calls over but cannot let them go on (a
// kernel before 5.5), which is then reported.
int installFilter(std::span<const FilteredCall> calls);

// The answers that a listener gives to the calls handed over to it, as a
// filter refuses them to show what an older kernel refuses.
[[nodiscard]] std::vector<FilteredCall> listenerAnswers(std::uint32_t action);

// The next call handed over to the listener; false where none can come any more.
[[nodiscard]] bool receiveCall(int listener, seccomp_notif& request);

// Fails the call with the error, or lets it go on where the error is 0. False
// where the call is gone meanwhile.
bool answerCall(int listener, std::uint64_t id, int error);

// The calling task's descriptor that the call's first argument names, as a
// path below /proc.
[[nodiscard]] std::string descriptorOf(const seccomp_notif& request);

// Holds the first call that the filter hands over and the choice picks,
// inside the system call, until the helper's standard input closes, and then
// fails it with the error, or lets it go on where the error is 0. It reports
// "held" once it holds; every other call goes on. False where the system
// gives no filter.
[[nodiscard]] bool holdFirstCall(std::span<const FilteredCall> calls, bool (*picks)(const seccomp_notif&),
                                 int errorOnceReleased);

// Puts the filter on as installFilter does, and lets the first calls that it
// hands over go on, as many as given, and fails every later one with the
// error, as a file system that begins to refuse them would. False where the
// system gives no filter.
[[nodiscard]] bool failCallsPast(std::span<const FilteredCall> calls, int goingOn, int error);

} // namespace testing_support
