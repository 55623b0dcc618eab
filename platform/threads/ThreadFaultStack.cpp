#include "platform/threads/ThreadFaultStack.h"

#include <csignal>
#include <cstddef>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::size_t kFaultStackSize = 64 * 1024;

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
    return stack.ready();
}

} // namespace platform
