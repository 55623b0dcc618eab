#include "KT_SETTINGS/document/SeTranslator.h"

#include "KT_SETTINGS/document/CSeException.h"
#include "platform/fs/WriteAll.h"

#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
constexpr std::uint32_t kAccessViolation = 0xC0000005;

int faultLogFd = -1;
alignas(16) char faultHandlerStack[64 * 1024];

// Appends text to the line; async-signal-safe.
void appendText(char* line, std::size_t& length, std::size_t room, const char* text) {
    while (*text != '\0' && length + 1 < room)
        line[length++] = *text++;
}

void appendHex(char* line, std::size_t& length, std::size_t room, std::uint64_t value, int digits) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0 && length + 1 < room; shift -= 4)
        line[length++] = kDigits[(value >> shift) & 0xF];
}

void onFault(int signal, siginfo_t* info, void*) {
    const std::uint32_t code = SeCodeOfSignal(signal, info->si_code);
    const char* name = SeExceptionName(code);
    char line[160];
    std::size_t length = 0;
    appendText(line, length, sizeof line, "Exception ");
    appendText(line, length, sizeof line, name ? name : "UNKNOWN");
    appendText(line, length, sizeof line, " (0x");
    appendHex(line, length, sizeof line, code, 8);
    appendText(line, length, sizeof line, ") at address 0x");
    appendHex(line, length, sizeof line, reinterpret_cast<std::uintptr_t>(info->si_addr),
              static_cast<int>(2 * sizeof(std::uintptr_t)));
    appendText(line, length, sizeof line, ".\n");
    // Nothing is left to tell of a fault line that cannot be written.
    (void)platform::writeAll(STDERR_FILENO, line, length);
    if (faultLogFd >= 0)
        (void)platform::writeAll(faultLogFd, line, length);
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

bool InstallSeTranslator(const std::string& logPath) {
    if (faultLogFd < 0 && !logPath.empty())
        faultLogFd = ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    stack_t stack{};
    stack.ss_sp = faultHandlerStack;
    stack.ss_size = sizeof faultHandlerStack;
    if (::sigaltstack(&stack, nullptr) != 0)
        return false;
    struct sigaction action {};
    action.sa_sigaction = &onFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFaultSignals)
        if (::sigaction(signal, &action, nullptr) != 0)
            return false;
    return true;
}
