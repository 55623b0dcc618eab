#include "platform/threads/ThreadFaultStack.h"

#include <csignal>
#include <cstddef>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::size_t kFaultStackSize = 64 * 1024;
// What the x86-64 calling convention lets a function use below its stack
// pointer; it takes in the 8 bytes of a push or a call.
constexpr std::uintptr_t kRedZoneSize = 128;

struct AddressRange {
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
};

// Set once as the thread is given its fault stack, read by its fault handler.
constinit thread_local AddressRange t_stack;

// Where the calling thread's stack may lie: a started thread's whole stack,
// the main thread's as far as its limit or the mapping below lets it grow.
// Empty when the system does not tell.
AddressRange stackOfThisThread() {
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0)
        return {};
    void* stack = nullptr;
    std::size_t size = 0;
    const bool known = ::pthread_attr_getstack(&attributes, &stack, &size) == 0;
    (void)::pthread_attr_destroy(&attributes);
    if (!known)
        return {};
    const auto bottom = reinterpret_cast<std::uintptr_t>(stack);
    return {bottom, bottom + size};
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
    if (t_stack.high == 0)
        t_stack = stackOfThisThread();
    return stack.ready();
}

bool isStackOverflow(std::uintptr_t faultAddress, std::uintptr_t stackPointer, bool addressUnmapped) {
    const AddressRange stack = t_stack;
    if (stackPointer >= stack.high)
        return false;
    // A frame larger than what was left moves the pointer past the guard,
    // and what it touches first may lie anywhere below. No frame is larger
    // than the stack it left: a pointer further down is a wild one (zeroed,
    // or moved into the heap).
    if (stackPointer < stack.low)
        return stack.low - stackPointer <= stack.high - stack.low;
    // A push or call that faults has not moved the stack pointer yet, and a
    // function may store below it within the red zone without moving it.
    if (faultAddress < stackPointer)
        return stackPointer - faultAddress <= kRedZoneSize;
    // Between the pointer and the top an address is unmapped only where a
    // main thread's stack could not grow (its address space used up, say).
    return addressUnmapped && faultAddress < stack.high;
}

} // namespace platform
