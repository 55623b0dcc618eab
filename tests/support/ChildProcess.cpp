/*
 * Starts a program with pipes on its input and output, reads its lines under a deadline and
 * collects its exit. Output passes from the pipe into m_pending and leaves from there line by
 * line, so bytes read past a line feed wait for the next call. m_status also marks that the child
 * was reaped: once it is set, ChildProcess sends no more signals, as the system may have given the
 * pid to another process. The free functions look processes up in /proc, which also shows a
 * child's own children, where waitpid() does not reach.
 */
#include "tests/support/ChildProcess.h"

#include "platform/fs/Folders.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace testing_support {
namespace {

struct Pipe {
    platform::UniqueFd read;
    platform::UniqueFd write;
};

// The fields of /proc/<pid>/stat after the program's name: state, parent, ...
std::istringstream statFieldsAfterName(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The name stands in parentheses and may itself hold spaces and ')', so the last ')' ends it:
    // "7 (a) b) S 1" leaves " S 1". A process that is gone gives an empty stream, from which every
    // read fails.
    const auto nameEnd = stat.rfind(')');
    return std::istringstream(nameEnd == std::string::npos ? std::string() : stat.substr(nameEnd + 1));
}

Pipe makePipe() {
    int fds[2];
    // Close-on-exec keeps the parent's ends out of the child, while the copies made by dup2 stay
    // open there. Otherwise the child would hold the write end of its own input and never see it
    // close.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    return Pipe{platform::UniqueFd(fds[0]), platform::UniqueFd(fds[1])};
}

} // namespace

std::string helperProgram(const std::string& name) {
    return platform::programFolder() + "/" + name;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           ErrorOutput errors) {
    Pipe input = makePipe();
    Pipe output = makePipe();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.read.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output.write.get(), STDOUT_FILENO);
    if (errors == ErrorOutput::WithOutput)
        posix_spawn_file_actions_adddup2(&actions, output.write.get(), STDERR_FILENO);

    // argv points into these strings, so all of them must be in place before the first pointer is
    // taken, and they must outlive the spawn.
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const int err = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        throw std::runtime_error("cannot start " + program);
    // The child's ends close as the constructor returns. If the parent kept the output's write
    // end, reading would never come to an end.
    m_input = std::move(input.write);
    m_output = std::move(output.read);
}

ChildProcess::~ChildProcess() {
    if (!m_status)
        kill();
}

// The deadline covers the whole call, however many chunks a line takes. A partial line left at the
// time-out or at the end of the output stays in m_pending.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const auto end = m_pending.find('\n'); end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{m_output.get(), POLLIN, 0};
        // Less than a millisecond left counts as 0 and gives up. A poll() broken off by a signal
        // also ends the call.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        char chunk[256];
        const ssize_t got = read(m_output.get(), chunk, sizeof chunk);
        if (got <= 0)
            return std::nullopt;
        m_pending.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string ChildProcess::remainingOutput() {
    std::string lines;
    // The 60 seconds are allowed for each line anew, not for the whole output.
    while (const std::optional<std::string> line = readLine(std::chrono::seconds(60)))
        lines += *line + '\n';
    // A last line without its line feed.
    return lines + std::exchange(m_pending, {});
}

void ChildProcess::closeInput() {
    m_input.reset();
}

void ChildProcess::kill() {
    if (m_status)
        return;
    ::kill(m_pid, SIGKILL);
    wait();
}

// An exit with code 3 gives status 3 and signal 0; an end by SIGKILL gives -1 and 9.
void ChildProcess::record(int status) {
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

void ChildProcess::signal(int number) {
    if (!m_status)
        ::kill(m_pid, number);
}

int ChildProcess::wait() {
    if (!m_status) {
        int status = 0;
        // A signal handled in the test can break the wait off with EINTR, which says nothing about
        // the child.
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        record(status);
    }
    return *m_status;
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_status) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. The child is asked before the clock, so even a
        // time-out of zero notices one that has ended.
        const pid_t ended = waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            record(status);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        usleep(20000);
    }
    return m_status;
}

char processState(pid_t pid) {
    std::istringstream fields = statFieldsAfterName(pid);
    char state = 0;
    fields >> state;
    return state;
}

pid_t childWithArgument(pid_t parent, const std::string& argument) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = std::stoi(name);
        std::istringstream fields = statFieldsAfterName(pid);
        char state = 0;
        pid_t parentOfIt = 0;
        // A process may end between the listing and this read; its fields are then missing and it
        // is passed over.
        if (!(fields >> state >> parentOfIt) || parentOfIt != parent)
            continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        std::string word;
        // The words in cmdline are separated by NUL and compared whole, so "hold" does not match
        // "hold-then-append".
        while (std::getline(cmdline, word, '\0'))
            if (word == argument)
                return pid;
    }
    return 0;
}

namespace {

// It is there and has not ended.
bool processRuns(pid_t pid) {
    const char state = processState(pid);
    // An ended process keeps its /proc entry until it is reaped, so finding the entry is not
    // enough.
    return state != 0 && state != 'Z';
}

} // namespace

bool endsWithItsChild(ChildProcess& program, pid_t child, int signal, std::chrono::milliseconds patience) {
    program.signal(signal);
    // waitFor() has to come first, as endSignal() is only set once the program was reaped.
    const bool programEnded = program.waitFor(patience).has_value() && program.endSignal() == signal;
    // Ends a program that outlasted the signal, and does nothing when waitFor() has reaped it. The
    // child then gets a full patience of its own.
    program.kill();
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (processRuns(child) && std::chrono::steady_clock::now() < deadline)
        usleep(20000);
    const bool childEnded = !processRuns(child);
    // A child left behind would hold the test's output open.
    if (!childEnded)
        ::kill(child, SIGKILL);
    return programEnded && childEnded;
}

} // namespace testing_support
