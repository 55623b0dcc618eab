#include "tests/support/SeccompFilter.h"

#include "tests/support/ChildCommands.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <future>
#include <linux/filter.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {
namespace {

constexpr sock_filter load(std::size_t offset) {
    return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(offset));
}

constexpr sock_filter finish(std::uint32_t action) {
    return BPF_STMT(BPF_RET | BPF_K, action);
}

// Each call's check stands on its own: it begins with the call's number
// loaded and, where it does not take the call, ends with it loaded again.
void addCheck(std::vector<sock_filter>& program, const FilteredCall& call) {
    if (call.argument < 0) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call.number, 0, 1));
        program.push_back(finish(call.action));
        return;
    }
    constexpr unsigned kTests[] = {BPF_JSET, BPF_JEQ, BPF_JGE};
    const unsigned test = kTests[static_cast<int>(call.test)];
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call.number, 0, 4));
    program.push_back(load(offsetof(seccomp_data, args) + sizeof(std::uint64_t) * call.argument));
    program.push_back(BPF_JUMP(BPF_JMP | test | BPF_K, call.value, 0, 1));
    program.push_back(finish(call.action));
    program.push_back(load(offsetof(seccomp_data, nr)));
}

std::vector<sock_filter> programFor(std::span<const FilteredCall> calls) {
    std::vector<sock_filter> program{
        load(offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kSystemCallArchitecture, 1, 0),
        finish(SECCOMP_RET_ALLOW),
        load(offsetof(seccomp_data, nr)),
    };
    for (const FilteredCall& call : calls)
        addCheck(program, call);
    program.push_back(finish(SECCOMP_RET_ALLOW));
    return program;
}

// Puts a filter that takes the calls on the calling thread.
long setFilter(std::span<const FilteredCall> calls, unsigned flags) {
    const std::vector<sock_filter> filter = programFor(calls);
    const sock_fprog program{static_cast<unsigned short>(filter.size()),
                             const_cast<sock_filter*>(filter.data())};
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, &program);
}

// Hands one harmless call of a thread of its own over and lets it go on, as
// every hold lets the calls it does not hold go on (kernel 5.5); an older
// kernel gives a listener but refuses that answer. Why it cannot, where it
// cannot.
std::optional<std::string> whyHandedOverCallsCannotGoOn() {
    std::promise<int> listenerMade;
    long answered = -1;
    std::thread caller([&] {
        const FilteredCall handedOver[] = {{__NR_getppid, kHandedOver}};
        const long listener = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
                                  ? setFilter(handedOver, SECCOMP_FILTER_FLAG_NEW_LISTENER)
                                  : -1;
        listenerMade.set_value(listener < 0 ? -errno : static_cast<int>(listener));
        if (listener >= 0)
            answered = syscall(__NR_getppid);
    });
    const int listener = listenerMade.get_future().get();
    std::optional<std::string> whyNot;
    seccomp_notif request;
    if (listener < 0)
        whyNot = std::strerror(-listener);
    else if (!receiveCall(listener, request))
        whyNot = std::string("no call is handed over: ") + std::strerror(errno);
    else if (!answerCall(listener, request.id, 0))
        whyNot = std::string("a call handed over cannot be let go on: ") + std::strerror(errno);
    // A call still waiting fails once its listener is gone.
    if (listener >= 0)
        close(listener);
    caller.join();
    if (!whyNot && answered != getppid())
        whyNot = "a call handed over and let go on did not go on";
    return whyNot;
}

struct Hold {
    bool (*picks)(const seccomp_notif&);
    int errorOnceReleased;
};

void supervise(std::future<int> filter, Hold hold) {
    const int listener = filter.get();
    if (listener < 0)
        return;
    bool released = false;
    bool answered = false;
    for (seccomp_notif request; receiveCall(listener, request);) {
        if (answered || !hold.picks(request)) {
            answerCall(listener, request.id, 0);
            continue;
        }
        if (!released) {
            report("held");
            holdUntilInputCloses();
            released = true;
        }
        // A call that a signal took out of its wait is gone, and the same
        // call comes again: that one gets the answer.
        answered = answerCall(listener, request.id, hold.errorOnceReleased);
    }
}

void answerPast(std::future<int> filter, int goingOn, int error) {
    const int listener = filter.get();
    if (listener <= 0)
        return;
    for (seccomp_notif request; receiveCall(listener, request);) {
        // A call that a signal took out of its wait comes again: it counts once.
        if (answerCall(listener, request.id, goingOn > 0 ? 0 : error) && goingOn > 0)
            --goingOn;
    }
}

} // namespace

std::optional<std::uint32_t> refusalNamed(std::string_view error) {
    constexpr std::pair<std::string_view, int> kErrors[] = {{"ENOSYS", ENOSYS},
                                                            {"EPERM", EPERM},
                                                            {"EOPNOTSUPP", EOPNOTSUPP},
                                                            {"EINVAL", EINVAL},
                                                            {"ENOSPC", ENOSPC}};
    for (const auto& [name, value] : kErrors)
        if (name == error)
            return refusal(value);
    return std::nullopt;
}

int installFilter(std::span<const FilteredCall> calls) {
    const bool withListener = std::any_of(
        calls.begin(), calls.end(), [](const FilteredCall& call) { return call.action == kHandedOver; });
    if (withListener)
        if (const std::optional<std::string> whyNot = whyHandedOverCallsCannotGoOn()) {
            report(std::string(kNoFilter) + *whyNot);
            return -1;
        }
    long result = -1;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0) {
        if (!withListener) {
            result = setFilter(calls, 0);
        } else {
            // A held call that its supervisor has taken waits for nothing but
            // its answer or a fatal signal: a stop and continue cannot restart
            // it past its hold. A kernel without that flag holds it all the same.
            result =
                setFilter(calls, SECCOMP_FILTER_FLAG_NEW_LISTENER | SECCOMP_FILTER_FLAG_WAIT_KILLABLE_RECV);
            if (result < 0 && errno == EINVAL)
                result = setFilter(calls, SECCOMP_FILTER_FLAG_NEW_LISTENER);
        }
    }
    if (result < 0)
        report(std::string(kNoFilter) + std::strerror(errno));
    return static_cast<int>(result);
}

std::vector<FilteredCall> listenerAnswers(std::uint32_t action) {
    return {{.number = __NR_ioctl,
             .action = action,
             .argument = 1,
             .test = FilteredCall::Test::Is,
             .value = static_cast<std::uint32_t>(SECCOMP_IOCTL_NOTIF_SEND)}};
}

bool receiveCall(int listener, seccomp_notif& request) {
    for (;;) {
        request = {};
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) == 0)
            return true;
        // A signal, or a call given up meanwhile; anything else leaves nothing to supervise.
        if (errno != EINTR && errno != ENOENT)
            return false;
    }
}

bool answerCall(int listener, std::uint64_t id, int error) {
    seccomp_notif_resp response{};
    response.id = id;
    if (error != 0)
        response.error = -error;
    else
        response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    return ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response) == 0;
}

std::string descriptorOf(const seccomp_notif& request) {
    return "/proc/" + std::to_string(request.pid) + "/fd/" +
           std::to_string(static_cast<int>(request.data.args[0]));
}

bool holdFirstCall(std::span<const FilteredCall> calls, bool (*picks)(const seccomp_notif&),
                   int errorOnceReleased) {
    // Started before the filter, so that neither the supervisor's calls nor
    // those of the thread's start (a sanitizer's among them) are held.
    std::promise<int> filter;
    std::thread(supervise, filter.get_future(), Hold{picks, errorOnceReleased}).detach();
    const int listener = installFilter(calls);
    filter.set_value(listener);
    return listener >= 0;
}

bool failCallsPast(std::span<const FilteredCall> calls, int goingOn, int error) {
    // Started before the filter, as holdFirstCall's supervisor is.
    std::promise<int> filter;
    std::thread(answerPast, filter.get_future(), goingOn, error).detach();
    const int listener = installFilter(calls);
    filter.set_value(listener);
    return listener >= 0;
}

} // namespace testing_support
