#include "KT_SETTINGS/document/SeTranslator.h"

#include "KT_SETTINGS/document/CSeException.h"
#include "Varlok/CUtilities.h"
#include "common/TerminationSignals.h"
#include "platform/fs/WriteAll.h"
#include "platform/process/StartSignals.h"
#include "platform/threads/MainThreadStack.h"
#include "platform/threads/ThreadFaultStack.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/ucontext.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
constexpr std::uint32_t kAccessViolation = 0xC0000005;
constexpr std::uint32_t kStackOverflow = 0xC00000FD;

std::atomic<CUtilities*> faultLog{nullptr};
// Set by the first fault: one is told per process.
std::atomic<bool> faultTold{false};
char reporterPath[PATH_MAX];

// "0x" and the value's hexadecimal digits; async-signal-safe.
void hexArgument(char* text, std::size_t room, std::uint64_t value) {
    constexpr char kDigits[] = "0123456789abcdef";
    char digits[16];
    std::size_t count = 0;
    do {
        digits[count++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0 && count < sizeof digits);
    std::size_t length = 0;
    for (const char c : {'0', 'x'})
        if (length + 1 < room)
            text[length++] = c;
    while (count > 0 && length + 1 < room)
        text[length++] = digits[--count];
    text[length] = '\0';
}

// The signal's default action from now on, and the signal let through in
// this thread.
void takeDefaultAction(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    (void)::sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    (void)::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

// The orderly end waits for a loop that the fault holds: while the fault is
// told, a termination signal ends the program at once. One that the program
// ignores stays ignored.
void endAtOnceOnTermination() {
    for (const int signal : kTerminationSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_IGN)
            takeDefaultAction(signal);
    }
}

// The reporter is a program of the suite: under the stack limit of a few KiB
// that the faulting program may have run under, it would end before it shows
// the box. Only async-signal-safe calls.
void giveReporterAProgramsStack() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur >= platform::kDefaultStackLimit)
        return;
    limit.rlim_cur = std::min(limit.rlim_max, platform::kDefaultStackLimit);
    (void)::setrlimit(RLIMIT_STACK, &limit);
}

// The box is shown by a program of its own, started without a shell; the
// fault waits for the user to close it. The box ends with the program.
// Only async-signal-safe calls.
void runReporter(std::uint32_t code, std::uintptr_t address) {
    if (reporterPath[0] == '\0')
        return;
    char codeText[24];
    char addressText[24];
    hexArgument(codeText, sizeof codeText, code);
    hexArgument(addressText, sizeof addressText, address);
    char* const argv[] = {reporterPath, const_cast<char*>(kFaultReportSwitch), codeText, addressText,
                          nullptr};
    const pid_t program = ::getpid();
    const pid_t child = ::_Fork();
    if (child == 0) {
        platform::process::takeStartSignals();
        giveReporterAProgramsStack();
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != program)
            ::_exit(127);
        ::execve(reporterPath, argv, environ);
        ::_exit(127);
    }
    if (child > 0)
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
}

// Where the fault is told to be. A breakpoint's signal carries no address,
// and the processor stops past its one-byte int3.
std::uintptr_t faultAddress(const siginfo_t& info, const ucontext_t& context) {
    if (info.si_signo == SIGTRAP && info.si_code == SI_KERNEL)
        return static_cast<std::uintptr_t>(context.uc_mcontext.gregs[REG_RIP]) - 1;
    return reinterpret_cast<std::uintptr_t>(info.si_addr);
}

void onFault(int signal, siginfo_t* info, void* context) {
    // A second thread's fault waits for the first one's to end the program.
    if (faultTold.exchange(true))
        for (;;)
            ::pause();
    const auto& interrupted = *static_cast<const ucontext_t*>(context);
    const std::uintptr_t address = faultAddress(*info, interrupted);
    const auto stackPointer = static_cast<std::uintptr_t>(interrupted.uc_mcontext.gregs[REG_RSP]);
    const bool overflow =
        signal == SIGSEGV && platform::isStackOverflow(address, stackPointer, info->si_code == SEGV_MAPERR);
    const std::uint32_t code = overflow ? kStackOverflow : SeCodeOfSignal(signal, info->si_code);
    char line[160];
    std::size_t length = FormatSeText(code, address, line, sizeof line - 1);
    // Nothing is left to tell of a fault line that cannot be written.
    if (CUtilities* log = faultLog.load())
        (void)log->WriteToLogFromSignal({line, length});
    line[length++] = '\n';
    (void)platform::writeAll(STDERR_FILENO, line, length);
    endAtOnceOnTermination();
    runReporter(code, address);
    // Also a fault that would not come again, such as a breakpoint's.
    takeDefaultAction(signal);
    (void)::raise(signal);
}

} // namespace

std::uint32_t SeCodeOfSignal(int signal, int signalCode) {
    switch (signal) {
    case SIGSEGV:
        return kAccessViolation;
    case SIGBUS:
        return signalCode == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGTRAP:
        return signalCode == TRAP_TRACE ? 0x80000004 : 0x80000003;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV:
            return 0xC0000094;
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTDIV:
            return 0xC000008E;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTSUB:
            return 0xC000008C;
        default:
            return 0xC0000090;
        }
    default:
        return 0;
    }
}

bool InstallSeTranslator(const std::string& reporterProgram) {
    reporterPath[0] = '\0';
    if (reporterProgram.starts_with('/') && reporterProgram.size() < sizeof reporterPath)
        std::memcpy(reporterPath, reporterProgram.c_str(), reporterProgram.size() + 1);
    if (!platform::giveThreadAFaultStack())
        return false;
    struct sigaction action {};
    action.sa_sigaction = &onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A second fault while one is told waits for the first to end the program.
    sigemptyset(&action.sa_mask);
    for (const int signal : kFaultSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : kFaultSignals)
        if (::sigaction(signal, &action, nullptr) != 0)
            return false;
    return true;
}

void SetFaultLog(CUtilities* log) {
    faultLog.store(log);
}
