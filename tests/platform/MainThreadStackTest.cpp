// A program's start bounds its stacks where the stack limit is unlimited:
// the threads it starts get the stack they get under the default limit.

#include "platform/threads/MainThreadStack.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/resource.h>

namespace {

using testing_support::ChildProcess;

// The stack size of a thread of a program started under the soft stack limit.
std::string threadStackUnder(const std::string& limit) {
    ChildProcess probe("/bin/sh", {"-c", "ulimit -S -s " + limit + " && exec \"$0\"",
                                   testing_support::helperProgram("thread_stack_probe")});
    const std::string size = probe.readLine().value_or("none");
    EXPECT_EQ(probe.wait(), 0) << limit;
    return size;
}

TEST(MainThreadStack, UnderAnUnlimitedStackLimitThreadsGetTheStackOfTheDefaultLimit) {
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
    if (limit.rlim_max != RLIM_INFINITY)
        GTEST_SKIP() << "the stack limit cannot be lifted here: its hard limit is " << limit.rlim_max;
    const std::string underTheDefault = threadStackUnder(std::to_string(platform::kDefaultStackLimit >> 10));
    EXPECT_EQ(threadStackUnder("unlimited"), underTheDefault);
    // A limit of the user's own is left as it is.
    EXPECT_NE(threadStackUnder("4096"), underTheDefault);
}

} // namespace
