// Performs one scripted store operation for the tests, with the store that
// writes no log lines, and reports it on standard output:
//   open <block> <size>               "created=<0|1> size=<n>", then hold until input closes
//   increment <block> <value> <count> increments the value count times; "done <failures>"
//   hold-lock <block>                 takes the block's lock; "locked", then hold until input closes
//   wait <block> <ms> <value>...      "waiting", then "result=<n>" of waiting for any of the values

#include "common/SharedMemory.h"
#include "platform/sync/NamedLock.h"
#include "tests/support/ChildCommands.h"

#include <string>
#include <vector>

namespace {

using namespace testing_support;

int openBlock(const std::string& block, DWORD size) {
    CSharedMemory memory(block, size, nullptr, nullptr);
    report("created=" + std::to_string(memory.IsCreated()) + " size=" + std::to_string(memory.GetSize()));
    return holdUntilInputCloses();
}

int increment(const std::string& block, const std::string& value, int count) {
    CSharedMemory memory(block, 8120, nullptr, nullptr);
    int failures = 0;
    for (int i = 0; i < count; ++i)
        failures += !memory.InterlockedIncrement(value);
    report("done " + std::to_string(failures));
    return failures == 0 ? 0 : 1;
}

int holdLock(const std::string& block) {
    auto lock = platform::NamedLock::open(SharedMemoryLockName(block));
    if (!lock)
        return 1;
    const platform::NamedLockHold hold(*lock, platform::INFINITE);
    report("locked");
    return holdUntilInputCloses();
}

int waitForValues(const std::string& block, DWORD timeoutMs, const std::vector<std::string>& values) {
    CSharedMemory memory(block, 8120, nullptr, nullptr);
    // A first look, so that the real wait misses no change made from here on.
    (void)memory.WaitForMultipleValuesChanges(values, FALSE, 0);
    report("waiting");
    report("result=" + std::to_string(memory.WaitForMultipleValuesChanges(values, FALSE, timeoutMs)));
    return 0;
}

const ChildCommand kCommands[] = {
    {"open", 2, [](const Arguments& a) { return openBlock(a[1], static_cast<DWORD>(std::stoul(a[2]))); }},
    {"increment", 3, [](const Arguments& a) { return increment(a[1], a[2], std::stoi(a[3])); }},
    {"hold-lock", 1, [](const Arguments& a) { return holdLock(a[1]); }},
    {"wait", 3,
     [](const Arguments& a) {
         return waitForValues(a[1], static_cast<DWORD>(std::stoul(a[2])), {a.begin() + 3, a.end()});
     }},
};

} // namespace

int main(int argc, char** argv) {
    return runChildCommand(argc, argv, kCommands);
}
