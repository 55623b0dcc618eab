#include "KT_SETTINGS/document/SeTranslator.h"

#include "KT_SETTINGS/document/CSeException.h"
#include "platform/fs/WriteAll.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
constexpr std::uint32_t kAccessViolation = 0xC0000005;

int faultLogFd = -1;
char reporterPath[PATH_MAX];
alignas(16) char faultHandlerStack[64 * 1024];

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

// The box is shown by a program of its own, started without a shell; the
// fault waits for the user to close it. Only async-signal-safe calls.
void runReporter(std::uint32_t code, std::uintptr_t address) {
    if (reporterPath[0] == '\0')
        return;
    char codeText[24];
    char addressText[24];
    hexArgument(codeText, sizeof codeText, code);
    hexArgument(addressText, sizeof addressText, address);
    char* const argv[] = {reporterPath, const_cast<char*>(kFaultReportSwitch), codeText, addressText,
                          nullptr};
    const pid_t child = ::_Fork();
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        (void)::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(reporterPath, argv, environ);
        ::_exit(127);
    }
    if (child > 0)
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
}

void onFault(int signal, siginfo_t* info, void*) {
    const std::uint32_t code = SeCodeOfSignal(signal, info->si_code);
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    char line[160];
    std::size_t length = FormatSeText(code, address, line, sizeof line - 1);
    line[length++] = '\n';
    // Nothing is left to tell of a fault line that cannot be written.
    (void)platform::writeAll(STDERR_FILENO, line, length);
    if (faultLogFd >= 0)
        (void)platform::writeAll(faultLogFd, line, length);
    runReporter(code, address);
    // The fault happens again on return, now with the default action.
    std::signal(signal, SIG_DFL);
    if (info->si_code <= 0)
        ::raise(signal);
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

bool InstallSeTranslator(const std::string& logPath, const std::string& reporterProgram) {
    if (faultLogFd < 0 && !logPath.empty())
        faultLogFd = ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    reporterPath[0] = '\0';
    if (reporterProgram.starts_with('/') && reporterProgram.size() < sizeof reporterPath)
        std::memcpy(reporterPath, reporterProgram.c_str(), reporterProgram.size() + 1);
    stack_t stack{};
    stack.ss_sp = faultHandlerStack;
    stack.ss_size = sizeof faultHandlerStack;
    if (::sigaltstack(&stack, nullptr) != 0)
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
