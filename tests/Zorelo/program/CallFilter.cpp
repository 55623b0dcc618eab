// Runs a program under a seccomp filter of the test's choosing, and reports on
// standard output:
//   probe                              "available" where a filter that holds calls can be had,
//                                      else "unavailable: <reason>"
//   hold <call> <file> <program> [arguments...]
//                                      holds the program's calls of that kind on that file (any
//                                      file for "-") at their entry, "held" at the first; lets
//                                      them and every later one go once input closes; ends as
//                                      the program does
//   refuse <call> <errno> <program> [arguments...]
//                                      runs the program with every such call refused with that
//                                      error, as an older kernel or a seccomp profile would
// <call> is openat, fcntl, ftruncate, close, exit_group or pidfd_open; openat
// matches a full path only, the others their descriptor's file.

#include "platform/fs/UniqueFd.h"
#include "tests/support/ChildCommands.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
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

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "no system call architecture for this machine"
#endif

struct Named {
    const char* name;
    int value;
};

constexpr Named kCalls[] = {{"openat", __NR_openat},         {"fcntl", __NR_fcntl},
                            {"ftruncate", __NR_ftruncate},   {"close", __NR_close},
                            {"exit_group", __NR_exit_group}, {"pidfd_open", __NR_pidfd_open}};
constexpr Named kErrors[] = {{"ENOSYS", ENOSYS}, {"EPERM", EPERM}};

std::optional<int> valueOf(std::span<const Named> table, const std::string& name) {
    for (const Named& entry : table)
        if (name == entry.name)
            return entry.value;
    return std::nullopt;
}

// The call of that number takes the action; every other goes through.
long installFilter(int call, unsigned action, unsigned flags) {
    const sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, action),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), const_cast<sock_filter*>(filter)};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return -1;
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, &program);
}

// A held call waits killably, so that no signal to the program lets it slip;
// a kernel without that flag holds it all the same.
long installHoldingFilter(int call) {
    const long listener =
        installFilter(call, SECCOMP_RET_USER_NOTIF,
                      SECCOMP_FILTER_FLAG_NEW_LISTENER | SECCOMP_FILTER_FLAG_WAIT_KILLABLE_RECV);
    if (listener >= 0 || errno != EINVAL)
        return listener;
    return installFilter(call, SECCOMP_RET_USER_NOTIF, SECCOMP_FILTER_FLAG_NEW_LISTENER);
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
    const std::string task = "/proc/" + std::to_string(request.pid);
    if (request.data.nr != __NR_openat) {
        char target[PATH_MAX];
        const std::string descriptor = task + "/fd/" + std::to_string(static_cast<int>(request.data.args[0]));
        const ssize_t length = readlink(descriptor.c_str(), target, sizeof target);
        return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
    }
    const platform::UniqueFd memory(::open((task + "/mem").c_str(), O_RDONLY | O_CLOEXEC));
    char path[PATH_MAX] = {};
    if (!memory || pread(memory.get(), path, sizeof path - 1, static_cast<off_t>(request.data.args[1])) <= 0)
        return {};
    return path;
}

void letThrough(int listener, __u64 id) {
    seccomp_notif_resp answer{};
    answer.id = id;
    answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    // Fails only when the caller is gone meanwhile.
    (void)ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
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
    for (const __u64 id : held.ids)
        letThrough(listener, id);
}

// Holds the calls on the file until input closes, then lets them go with every
// other. A held call that a signal restarts comes again, and is held again.
[[noreturn]] void supervise(int listener, const std::string& file) {
    static HeldCalls held;
    std::thread(releaseOnceInputCloses, listener, std::ref(held)).detach();
    for (;;) {
        seccomp_notif request{};
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) {
            // A call given up meanwhile, or a signal; anything else leaves nothing to supervise.
            if (errno == EINTR || errno == ENOENT)
                continue;
            for (;;)
                pause();
        }
        {
            const std::lock_guard hold(held.mutex);
            if (!held.released && (file == "-" || fileOf(request) == file) &&
                ioctl(listener, SECCOMP_IOCTL_NOTIF_ID_VALID, &request.id) == 0) {
                if (held.ids.empty())
                    report("held");
                held.ids.push_back(request.id);
                continue;
            }
        }
        letThrough(listener, request.id);
    }
}

// The listener passes from the program's side, which installs the filter, to
// the supervisor's; nothing when the filter cannot be had.
bool sendListener(int socket, int listener) {
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &listener, sizeof(int));
    return sendmsg(socket, &message, 0) == 1;
}

platform::UniqueFd receiveListener(int socket) {
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (recvmsg(socket, &message, MSG_CMSG_CLOEXEC) != 1)
        return {};
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (!header || header->cmsg_type != SCM_RIGHTS)
        return {};
    int listener = -1;
    std::memcpy(&listener, CMSG_DATA(header), sizeof(int));
    return platform::UniqueFd(listener);
}

int exitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int probe(const Arguments&) {
    const pid_t child = fork();
    if (child == 0)
        _exit(installHoldingFilter(__NR_pidfd_open) >= 0 ? 0 : errno);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        report("unavailable: the probe did not end");
    else if (WEXITSTATUS(status) != 0)
        report(std::string("unavailable: ") + std::strerror(WEXITSTATUS(status)));
    else
        report("available");
    return 0;
}

int hold(const Arguments& args) {
    const std::optional<int> call = valueOf(kCalls, args[1]);
    int sockets[2];
    if (!call || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return 2;
    const pid_t child = fork();
    if (child == 0) {
        // The program never outlives its supervisor, nor reads the test's input.
        (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int nothing = ::open("/dev/null", O_RDONLY);
        (void)dup2(nothing, STDIN_FILENO);
        const long listener = installHoldingFilter(*call);
        if (listener < 0 || !sendListener(sockets[1], static_cast<int>(listener)))
            _exit(126);
        runProgram(args, 3);
    }
    close(sockets[1]);
    const platform::UniqueFd listener = receiveListener(sockets[0]);
    if (listener)
        std::thread(supervise, listener.get(), args[2]).detach();
    int status = 0;
    while (waitpid(child, &status, 0) != child)
        if (errno != EINTR)
            return 2;
    return exitCodeOf(status);
}

int refuse(const Arguments& args) {
    const std::optional<int> call = valueOf(kCalls, args[1]);
    const std::optional<int> error = valueOf(kErrors, args[2]);
    if (!call || !error ||
        installFilter(*call, SECCOMP_RET_ERRNO | static_cast<unsigned>(*error & SECCOMP_RET_DATA), 0) != 0)
        return 2;
    runProgram(args, 3);
}

constexpr ChildCommand kCommands[] = {
    {"probe", 0, probe},
    {"hold", 3, hold},
    {"refuse", 3, refuse},
};

} // namespace

int main(int argc, char** argv) {
    return runChildCommand(argc, argv, kCommands);
}
