/*
 * Forks the test process and runs a body in the copy with pidfd_open and pidfd_send_signal refused
 * with a chosen errno, its standard output going back through a pipe. The constructor forks,
 * installs the filter and reports a first line, which noFilter() has to take before readLine()
 * gives the body's own lines. wait() reaps the copy, and the destructor kills and reaps one that
 * nobody waited for.
 */
#include "tests/platform/process/WithoutPidfd.h"

#include "tests/support/ChildCommands.h"
#include "tests/support/SeccompFilter.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

constexpr std::string_view kRefused = "refused";

} // namespace

WithoutPidfd::WithoutPidfd(int error, const std::function<int()>& body) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    platform::UniqueFd reading(ends[0]);
    platform::UniqueFd writing(ends[1]);
    // Text still buffered here would be copied by the fork and could come out twice.
    std::fflush(stdout);
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(writing.get(), STDOUT_FILENO);
        // _exit() flushes no stdio buffer, so what the body prints must leave at once.
        std::setvbuf(stdout, nullptr, _IONBF, 0);
        // The calls that take and signal a process through a pidfd.
        const FilteredCall refused[] = {{__NR_pidfd_open, refusal(error)},
                                        {__NR_pidfd_send_signal, refusal(error)}};
        if (installFilter(refused) < 0)
            ::_exit(2);
        report(std::string(kRefused));
        ::_exit(body());
    }
    if (m_pid > 0)
        m_output = std::move(reading);
}

WithoutPidfd::~WithoutPidfd() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        wait();
    }
}

std::optional<std::string> WithoutPidfd::noFilter() {
    const auto first = readLine(std::chrono::seconds(10));
    EXPECT_TRUE(first == kRefused || hasNoFilter(first)) << first.value_or("no answer");
    return hasNoFilter(first) ? first : std::nullopt;
}

std::optional<std::string> WithoutPidfd::readLine(std::chrono::milliseconds timeout) {
    std::string line;
    for (;;) {
        pollfd ready{m_output.get(), POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0)
            return std::nullopt;
        // One byte at a time leaves what follows the newline in the pipe for the next call.
        char c = 0;
        if (::read(m_output.get(), &c, 1) != 1)
            return std::nullopt;
        if (c == '\n')
            return line;
        line += c;
    }
}

int WithoutPidfd::wait() {
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // Once reaped, the id may pass to another process, which the destructor must not kill.
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testing_support
