#include "KT_SETTINGS/document/ThreadFaultStack.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <dlfcn.h>
#include <memory>
#include <new>
#include <pthread.h>
#include <sys/mman.h>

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
        void* memory = ::mmap(nullptr, kFaultStackSize, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED)
            return;
        const stack_t own{.ss_sp = memory, .ss_flags = 0, .ss_size = kFaultStackSize};
        if (::sigaltstack(&own, nullptr) != 0) {
            (void)::munmap(memory, kFaultStackSize);
            return;
        }
        m_memory = memory;
        m_ready = true;
    }
    ~FaultStack() {
        if (m_memory == nullptr)
            return;
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == m_memory) {
            const stack_t off{.ss_sp = nullptr, .ss_flags = SS_DISABLE, .ss_size = 0};
            (void)::sigaltstack(&off, nullptr);
        }
        (void)::munmap(m_memory, kFaultStackSize);
    }
    FaultStack(const FaultStack&) = delete;
    FaultStack& operator=(const FaultStack&) = delete;

    [[nodiscard]] bool ready() const { return m_ready; }

private:
    void* m_memory = nullptr;
    bool m_ready = false;
};

struct ThreadStart {
    void* (*routine)(void*);
    void* argument;
};

void* startWithFaultStack(void* handedOver) {
    const ThreadStart start = *std::unique_ptr<ThreadStart>(static_cast<ThreadStart*>(handedOver));
    // A thread without one runs on: only its own overflow would go untold.
    (void)GiveThreadAFaultStack();
    return start.routine(start.argument);
}

using ThreadCreate = int(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

} // namespace

bool GiveThreadAFaultStack() {
    thread_local const FaultStack stack;
    return stack.ready();
}

// Takes the place of the C library's (or a sanitizer's) for every caller in
// the process, the libraries' too, and hands the thread on to it.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument) noexcept {
    static ThreadCreate* const next = reinterpret_cast<ThreadCreate*>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (next == nullptr)
        return EAGAIN;
    std::unique_ptr<ThreadStart> start;
    try {
        start = std::make_unique<ThreadStart>(ThreadStart{routine, argument});
    } catch (const std::bad_alloc&) {
        return EAGAIN;
    }
    const int result = next(thread, attributes, &startWithFaultStack, start.get());
    if (result == 0)
        (void)start.release();
    return result;
}
