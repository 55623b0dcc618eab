// Runs a program under a seccomp filter of the test's choosing, and reports on
// standard output:
//   probe                              "available" where a filter that holds calls can be had,
//                                      else why not (SeccompFilter.h)
//   hold <call> <file> <program> [arguments...]
//                                      holds the program's calls of that kind on that file (any
//                                      file for "-") at their entry, "held" at the first; lets
//                                      them and every later one go once input closes; ends as
//                                      the program does
//   hold-later <count> <call> <file> <program> [arguments...]
//                                      the same, but lets the first <count> such calls go
//   hold-after <opened> <count> <call> <file> <program> [arguments...]
//                                      the same, counting only the calls made once the program
//                                      has opened the file <opened> (a full path)
//   refuse <call> <errno> <program> [arguments...]
//                                      runs the program with every such call refused with that
//                                      error, as an older kernel or a seccomp profile would
// <call> is openat, fcntl, ftruncate, close, exit_group or pidfd_open; openat
// matches a full path only, the others their descriptor's file.

#include "platform/fs/UniqueFd.h"
#include "tests/support/ChildCommands.h"
#include "tests/support/SeccompFilter.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

using namespace testing_support;

std::optional<unsigned> callNamed(const std::string& name) {
    constexpr std::pair<const char*, unsigned> kCalls[] = {
        {"openat", __NR_openat}, {"fcntl", __NR_fcntl},           {"ftruncate", __NR_ftruncate},
        {"close", __NR_close},   {"exit_group", __NR_exit_group}, {"pidfd_open", __NR_pidfd_open}};
    for (const auto& [known, number] : kCalls)
        if (name == known)
            return number;
    return std::nullopt;
}

[[noreturn]] void runProgram(const Arguments& args, std::size_t first) {
    std::vector<char*> argv;
    for (std::size_t i = first; i < args.size(); ++i)
        argv.push_back(const_cast<char*>(args[i].c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// The file the call names: its full path for openat, else its descriptor's.
std::string fileOf(const seccomp_notif& request) {
    if (request.data.nr != __NR_openat) {
        char target[PATH_MAX];
        const ssize_t length = readlink(descriptorOf(request).c_str(), target, sizeof target);
        return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
    }
    const std::string memoryFile = "/proc/" + std::to_string(request.pid) + "/mem";
    const platform::UniqueFd memory(::open(memoryFile.c_str(), O_RDONLY | O_CLOEXEC));
    char path[PATH_MAX] = {};
    if (!memory || pread(memory.get(), path, sizeof path - 1, static_cast<off_t>(request.data.args[1])) <= 0)
        return {};
    return path;
}

// The calls held until input closes.
struct HeldCalls {
    std::mutex mutex;
    bool released = false;
    std::vector<__u64> ids;
};

void releaseOnceInputCloses(int listener, HeldCalls& held) {
    holdUntilInputCloses();
    const std::lock_guard hold(held.mutex);
    held.released = true;
    // An answer fails only where its caller is gone meanwhile.
    for (const __u64 id : held.ids)
        answerCall(listener, id, 0);
}

// Which calls are held: those of one kind on the file, once as many as are
// let go have gone, counted from the open of another file where one is named.
struct HeldChoice {
    unsigned call;
    std::string file;
    unsigned letGo = 0;
    std::string openedFirst;
};

// Holds the chosen calls until input closes, then lets them go with every
// other. A held call that a signal restarts comes again, and is held again.
void supervise(int listener, HeldChoice choice) {
    static HeldCalls held;
    std::thread(releaseOnceInputCloses, listener, std::ref(held)).detach();
    for (seccomp_notif request; receiveCall(listener, request);) {
        if (!choice.openedFirst.empty() && request.data.nr == __NR_openat) {
            if (fileOf(request) == choice.openedFirst) {
                choice.openedFirst.clear();
                answerCall(listener, request.id, 0);
                continue;
            }
        }
        {
            const std::lock_guard hold(held.mutex);
            const bool matches = !held.released && choice.openedFirst.empty() &&
                                 static_cast<unsigned>(request.data.nr) == choice.call &&
                                 (choice.file == "-" || fileOf(request) == choice.file) &&
                                 ioctl(listener, SECCOMP_IOCTL_NOTIF_ID_VALID, &request.id) == 0;
            if (matches && choice.letGo > 0) {
                --choice.letGo;
            } else if (matches) {
                if (held.ids.empty())
                    report("held");
                held.ids.push_back(request.id);
                continue;
            }
        }
        answerCall(listener, request.id, 0);
    }
}

// One byte with room for a descriptor beside it: the listener passes so from
// the program's side, which installs the filter, to the supervisor's.
struct ListenerMessage {
    ListenerMessage() {
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    ListenerMessage(const ListenerMessage&) = delete;
    ListenerMessage& operator=(const ListenerMessage&) = delete;

    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
};

bool sendListener(int socket, int listener) {
    ListenerMessage sent;
    cmsghdr* header = CMSG_FIRSTHDR(&sent.message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &listener, sizeof(int));
    return sendmsg(socket, &sent.message, 0) == 1;
}

// Nothing when the program's side could not have the filter.
platform::UniqueFd receiveListener(int socket) {
    ListenerMessage received;
    if (recvmsg(socket, &received.message, MSG_CMSG_CLOEXEC) != 1)
        return {};
    const cmsghdr* header = CMSG_FIRSTHDR(&received.message);
    if (!header || header->cmsg_type != SCM_RIGHTS)
        return {};
    int listener = -1;
    std::memcpy(&listener, CMSG_DATA(header), sizeof(int));
    return platform::UniqueFd(listener);
}

int exitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Puts a filter that holds calls on this process, which then ends.
int probe(const Arguments&) {
    const FilteredCall handedOver[] = {{__NR_pidfd_open, kHandedOver}};
    if (installFilter(handedOver) >= 0)
        report("available");
    return 0;
}

// args[first] the call, then the file, then the program.
int holdCalls(const Arguments& args, std::size_t first, unsigned letGo, const std::string& openedFirst = {}) {
    const std::optional<unsigned> call = callNamed(args[first]);
    int sockets[2];
    if (!call || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return 2;
    const pid_t child = fork();
    if (child == 0) {
        // The program never outlives its supervisor, nor reads the test's input.
        (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int nothing = ::open("/dev/null", O_RDONLY);
        (void)dup2(nothing, STDIN_FILENO);
        std::vector<FilteredCall> held = {{*call, kHandedOver}};
        if (!openedFirst.empty() && *call != __NR_openat)
            held.push_back({__NR_openat, kHandedOver});
        const int listener = installFilter(held);
        if (listener < 0 || !sendListener(sockets[1], listener))
            _exit(126);
        runProgram(args, first + 2);
    }
    close(sockets[1]);
    const platform::UniqueFd listener = receiveListener(sockets[0]);
    if (listener)
        std::thread(supervise, listener.get(), HeldChoice{*call, args[first + 1], letGo, openedFirst})
            .detach();
    int status = 0;
    while (waitpid(child, &status, 0) != child)
        if (errno != EINTR)
            return 2;
    return exitCodeOf(status);
}

int hold(const Arguments& args) {
    return holdCalls(args, 1, 0);
}

std::optional<unsigned> countIn(const std::string& text) {
    unsigned count = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (failure != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return count;
}

int holdLater(const Arguments& args) {
    const std::optional<unsigned> letGo = countIn(args[1]);
    return letGo ? holdCalls(args, 2, *letGo) : 2;
}

int holdAfter(const Arguments& args) {
    const std::optional<unsigned> letGo = countIn(args[2]);
    return letGo ? holdCalls(args, 3, *letGo, args[1]) : 2;
}

int refuse(const Arguments& args) {
    const std::optional<unsigned> call = callNamed(args[1]);
    const std::optional<std::uint32_t> refusal = refusalNamed(args[2]);
    if (!call || !refusal)
        return 2;
    const FilteredCall refused[] = {{*call, *refusal}};
    if (installFilter(refused) < 0)
        return 2;
    runProgram(args, 3);
}

constexpr ChildCommand kCommands[] = {
    {"probe", 0, probe},          {"hold", 3, hold},     {"hold-later", 4, holdLater},
    {"hold-after", 5, holdAfter}, {"refuse", 3, refuse},
};

} // namespace

int main(int argc, char** argv) {
    return runChildCommand(argc, argv, kCommands);
}
