#pragma once
// A helper program of the tests run as a child process: it is started with
// an argv, reports line by line on its standard output, may hold on until
// its standard input closes, and can be killed.

#include "platform/fs/UniqueFd.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// The full path of a helper program built beside the running test.
[[nodiscard]] std::string helperProgram(const std::string& name);

// Where the child's error output goes: to the test's own, or into its output.
enum class ErrorOutput { Inherited, WithOutput };

class ChildProcess {
public:
    // Starts the program with the arguments and the current environment; throws when it cannot.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 ErrorOutput errors = ErrorOutput::Inherited);
    // Kills the child if it still runs, and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output without its line feed; nothing at the end of
    // the output or when no line came within the time-out.
    [[nodiscard]] std::optional<std::string>
    readLine(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // What is still to come up to the end of the output.
    [[nodiscard]] std::string remainingOutput();
    // Closes the child's standard input: a child that holds something lets go and ends.
    void closeInput();
    void kill();
    // Sends the signal; nothing once the child was reaped.
    void signal(int number);
    // Waits for the end of the child; its exit code, or -1 when it did not exit by itself.
    int wait();
    // As wait(), but nothing when the child still runs after the time-out.
    [[nodiscard]] std::optional<int> waitFor(std::chrono::milliseconds timeout);
    // After wait(): the signal that ended the child, 0 when it exited by itself.
    [[nodiscard]] int endSignal() const { return m_signal; }
    [[nodiscard]] pid_t pid() const { return m_pid; }

private:
    void record(int status);

    pid_t m_pid = -1;
    platform::UniqueFd m_input;
    platform::UniqueFd m_output;
    std::string m_pending;
    std::optional<int> m_status;
    int m_signal = 0;
};

// The state of a process as /proc shows it ('S', 'T' stopped, 'Z' ended but
// not reaped, ...); 0 when there is none.
[[nodiscard]] char processState(pid_t pid);
// A child of the process with the argument on its command line; 0 when none.
[[nodiscard]] pid_t childWithArgument(pid_t parent, const std::string& argument);
// Sends the program the signal and waits, up to the patience each, for it to
// end and then for its child to be gone; whether both ended, the program by
// that signal. Neither is left running.
[[nodiscard]] bool endsWithItsChild(ChildProcess& program, pid_t child, int signal,
                                    std::chrono::milliseconds patience);

} // namespace testing_support
