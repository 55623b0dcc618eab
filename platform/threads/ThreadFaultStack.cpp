#include "platform/threads/ThreadFaultStack.h"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::size_t kFaultStackSize = 64 * 1024;
// The kernel's default gap below a stack that grows, in pages.
constexpr std::size_t kKernelStackGapPages = 256;
// What the x86-64 calling convention lets a function use below its stack
// pointer; it takes in the 8 bytes of a push or a call.
constexpr std::uintptr_t kRedZoneSize = 128;

struct AddressRange {
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
};

// Set once as the thread is given its fault stack, read by its fault handler.
constinit thread_local AddressRange t_stackGuard;

std::size_t kernelStackGap() {
    return kKernelStackGapPages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// A main thread's stack without a finite limit grows until it comes within
// the kernel's gap of the mapping below it: that gap is where it overflows.
// Empty when the mappings do not show the stack.
AddressRange gapBelowUnlimitedStack() {
    const auto inStack = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    std::ifstream maps("/proc/self/maps");
    std::uintptr_t belowEnd = 0;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        if (!(fields >> std::hex >> start >> dash >> end))
            return {};
        if (start <= inStack && inStack < end)
            return belowEnd == 0 ? AddressRange{}
                                 : AddressRange{belowEnd, std::min(belowEnd + kernelStackGap(), start)};
        belowEnd = end;
    }
    return {};
}

// Where an overflow of the calling thread's stack faults; empty when the
// system does not tell where its stack is.
AddressRange stackGuardOfThisThread() {
    if (::getpid() == ::gettid()) {
        rlimit limit{};
        if (::getrlimit(RLIMIT_STACK, &limit) != 0)
            return {};
        if (limit.rlim_cur == RLIM_INFINITY)
            return gapBelowUnlimitedStack();
    }
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0)
        return {};
    void* stack = nullptr;
    std::size_t size = 0;
    std::size_t guard = 0;
    const bool known = ::pthread_attr_getstack(&attributes, &stack, &size) == 0 &&
                       ::pthread_attr_getguardsize(&attributes, &guard) == 0;
    (void)::pthread_attr_destroy(&attributes);
    if (!known)
        return {};
    // The main thread's stack grows up to its limit, and the kernel maps
    // nothing in a gap below that.
    if (::getpid() == ::gettid())
        guard = kernelStackGap();
    const auto bottom = reinterpret_cast<std::uintptr_t>(stack);
    return {bottom - std::min<std::uintptr_t>(guard, bottom), bottom};
}

// The thread's alternate signal stack: its own, mapped when the thread had
// none, and unmapped when the thread ends.
class FaultStack {
public:
    FaultStack() {
        stack_t current{};
        if (::sigaltstack(nullptr, &current) != 0)
            return;
        if ((current.ss_flags & SS_DISABLE) == 0) {
            m_ready = true;
            return;
        }
        const std::size_t guardSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* mapping = ::mmap(nullptr, guardSize + kFaultStackSize, PROT_READ | PROT_WRITE,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (mapping == MAP_FAILED)
            return;
        m_mapping = mapping;
        m_mappingSize = guardSize + kFaultStackSize;
        // The stack grows down: a handler that overflows it meets the guard
        // page instead of the memory below.
        if (::mprotect(mapping, guardSize, PROT_NONE) != 0)
            return;
        m_stack = static_cast<char*>(mapping) + guardSize;
        const stack_t own{.ss_sp = m_stack, .ss_flags = 0, .ss_size = kFaultStackSize};
        if (::sigaltstack(&own, nullptr) != 0)
            return;
        m_ready = true;
    }
    ~FaultStack() {
        if (m_mapping == nullptr)
            return;
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == m_stack) {
            const stack_t off{.ss_sp = nullptr, .ss_flags = SS_DISABLE, .ss_size = 0};
            (void)::sigaltstack(&off, nullptr);
        }
        (void)::munmap(m_mapping, m_mappingSize);
    }
    FaultStack(const FaultStack&) = delete;
    FaultStack& operator=(const FaultStack&) = delete;

    [[nodiscard]] bool ready() const { return m_ready; }

private:
    void* m_mapping = nullptr;
    std::size_t m_mappingSize = 0;
    void* m_stack = nullptr;
    bool m_ready = false;
};

} // namespace

bool giveThreadAFaultStack() {
    thread_local const FaultStack stack;
    if (t_stackGuard.high == 0)
        t_stackGuard = stackGuardOfThisThread();
    return stack.ready();
}

bool isStackOverflow(std::uintptr_t faultAddress, std::uintptr_t stackPointer) {
    const AddressRange guard = t_stackGuard;
    const auto inGuard = [&guard](std::uintptr_t address) {
        return guard.low <= address && address < guard.high;
    };
    // A push or call that faults has not moved the stack pointer yet, and a
    // function may store below it within the red zone without moving it.
    const bool pointerReached =
        inGuard(stackPointer) || (stackPointer >= guard.high && stackPointer - guard.high < kRedZoneSize);
    return inGuard(faultAddress) && pointerReached;
}

} // namespace platform
