#pragma once
// A forked copy of the test that runs a body with the pidfd calls refused,
// as an older kernel (ENOSYS) or a seccomp profile (EPERM) does.

#include "platform/fs/UniqueFd.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace testing_support {

class WithoutPidfd {
public:
    // The body's result is the copy's exit code; what it reports with
    // testing_support::report() reaches readLine().
    WithoutPidfd(int error, const std::function<int()>& body);
    // Kills the copy if it still runs, and reaps it.
    ~WithoutPidfd();
    WithoutPidfd(const WithoutPidfd&) = delete;
    WithoutPidfd& operator=(const WithoutPidfd&) = delete;

    // Where the system gives no filter, the line that says why; the test is
    // skipped with it. Nothing once the calls are refused, and a failure for
    // any other first line.
    [[nodiscard]] std::optional<std::string> noFilter();
    // The next line the body reported; nothing at its end or after the time-out.
    [[nodiscard]] std::optional<std::string> readLine(std::chrono::milliseconds timeout);
    // Waits for the copy's end; its exit code, or -1 when a signal ended it.
    int wait();

private:
    pid_t m_pid = -1;
    platform::UniqueFd m_output;
};

} // namespace testing_support
