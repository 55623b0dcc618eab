// A thread's fault stack has a page below it that nothing may touch, and a
// thread that has an alternate stack already keeps it.

#include "platform/threads/ThreadFaultStack.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The access rights ("rw-p", "---p", ...) of the mapping that holds the
// address; empty when none does.
std::string rightsAt(std::uintptr_t address) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::string rights;
        fields >> std::hex >> start >> dash >> end >> rights;
        if (start <= address && address < end)
            return rights;
    }
    return "";
}

stack_t currentAlternateStack() {
    stack_t current{};
    (void)sigaltstack(nullptr, &current);
    return current;
}

// Runs the check in a child whose only thread has not asked for a fault
// stack yet, its alternate stack (a sanitizer's) set aside first. True
// when it held.
bool holdsInAChild(bool (*check)()) {
    const pid_t child = fork();
    if (child == 0) {
        const stack_t off{.ss_sp = nullptr, .ss_flags = SS_DISABLE, .ss_size = 0};
        _exit(sigaltstack(&off, nullptr) == 0 && check() ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ThreadFaultStack, HasAGuardPageBelowIt) {
    EXPECT_TRUE(holdsInAChild([] {
        if (!platform::giveThreadAFaultStack())
            return false;
        const stack_t given = currentAlternateStack();
        const auto bottom = reinterpret_cast<std::uintptr_t>(given.ss_sp);
        const std::string stack = rightsAt(bottom);
        const std::string below = rightsAt(bottom - 1);
        const bool guarded = stack.starts_with("rw") && below.starts_with("---");
        if (!guarded)
            std::fprintf(stderr, "fault stack %s, the page below it %s\n", stack.c_str(), below.c_str());
        return guarded;
    }));
}

TEST(ThreadFaultStack, AThreadWithAnAlternateStackKeepsIt) {
    EXPECT_TRUE(holdsInAChild([] {
        static char own[64 * 1024];
        const stack_t set{.ss_sp = own, .ss_flags = 0, .ss_size = sizeof own};
        if (sigaltstack(&set, nullptr) != 0 || !platform::giveThreadAFaultStack())
            return false;
        const stack_t kept = currentAlternateStack();
        return kept.ss_sp == own && kept.ss_size == sizeof own;
    }));
}

} // namespace
