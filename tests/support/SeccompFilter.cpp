#include "tests/support/SeccompFilter.h"

#include "tests/support/ChildCommands.h"

#include <cerrno>
#include <cstring>
#include <future>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace testing_support {
namespace {

struct Hold {
    bool (*picks)(const seccomp_notif&);
    int errorOnceReleased;
};

long setFilter(unsigned flags, const sock_fprog& program) {
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, flags, &program);
}

void answer(int listener, const seccomp_notif& request, int error, bool& answered) {
    seccomp_notif_resp response{};
    response.id = request.id;
    if (error != 0)
        response.error = -error;
    else
        response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    answered = ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response) == 0;
}

void supervise(std::future<int> filter, Hold hold) {
    const int listener = filter.get();
    if (listener < 0)
        return;
    bool released = false;
    for (bool answered = false;;) {
        seccomp_notif request{};
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        bool ignored = false;
        if (answered || !hold.picks(request)) {
            answer(listener, request, 0, ignored);
            continue;
        }
        if (!released) {
            report("held");
            holdUntilInputCloses();
            released = true;
        }
        // A call that a signal took out of its wait is gone, and the same
        // call comes again: that one gets the answer.
        answer(listener, request, hold.errorOnceReleased, answered);
    }
}

} // namespace

int installFilter(std::span<const sock_filter> filter, bool withListener) {
    const sock_fprog program{static_cast<unsigned short>(filter.size()),
                             const_cast<sock_filter*>(filter.data())};
    long result = -1;
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0) {
        if (!withListener) {
            result = setFilter(0, program);
        } else {
            // A held call that its supervisor has taken waits for nothing but
            // its answer or a fatal signal: a stop and continue cannot restart
            // it past its hold.
            result =
                setFilter(SECCOMP_FILTER_FLAG_NEW_LISTENER | SECCOMP_FILTER_FLAG_WAIT_KILLABLE_RECV, program);
            if (result < 0 && errno == EINVAL)
                result = setFilter(SECCOMP_FILTER_FLAG_NEW_LISTENER, program);
        }
    }
    if (result < 0)
        report(std::string(kNoFilter) + std::strerror(errno));
    return static_cast<int>(result);
}

bool holdFirstCall(std::span<const sock_filter> program, bool (*picks)(const seccomp_notif&),
                   int errorOnceReleased) {
    // Started before the filter, so that neither the supervisor's calls nor
    // those of the thread's start (a sanitizer's among them) are held.
    std::promise<int> filter;
    std::thread(supervise, filter.get_future(), Hold{picks, errorOnceReleased}).detach();
    const int listener = installFilter(program, true);
    filter.set_value(listener);
    return listener >= 0;
}

} // namespace testing_support
