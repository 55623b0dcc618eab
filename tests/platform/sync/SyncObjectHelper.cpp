// Performs one scripted operation on named objects for the tests, reports it
// on one line of standard output and, for the holding operations, holds on
// until standard input closes:
//   block <name> <size> [fill]   open (and fill) a block; "created=<0|1> size=<n> sum=<byte sum>"
//   lock <name>                  take a lock; "locked"
//   event <name>                 open an event; "created=<0|1>"
//   signal <name>                signal an event once and end; "signalled"
//   wait <ms> <all> <name>...    wait for events; "waiting", then "result=<n>", and end

#include "platform/sync/NamedBlock.h"
#include "platform/sync/NamedEvent.h"
#include "platform/sync/NamedLock.h"
#include "tests/support/ChildCommands.h"

#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

int failed(const char* what) {
    report(std::string("failed ") + what + " " + std::to_string(platform::lastError()));
    return 1;
}

int openBlock(const std::string& name, std::size_t size, const char* fill) {
    auto block = platform::NamedBlock::open(name, size);
    if (!block)
        return failed("block");
    if (fill)
        std::memset(block->bytes().data(), std::atoi(fill), block->bytes().size());
    const auto bytes = block->bytes();
    const unsigned long sum = std::accumulate(bytes.begin(), bytes.end(), 0UL);
    report("created=" + std::to_string(block->created()) + " size=" + std::to_string(bytes.size()) +
           " sum=" + std::to_string(sum));
    return holdUntilInputCloses();
}

int takeLock(const std::string& name) {
    auto lock = platform::NamedLock::open(name);
    if (!lock)
        return failed("lock");
    const platform::NamedLockHold hold(*lock, platform::INFINITE);
    if (!hold.held())
        return failed("hold");
    report("locked");
    return holdUntilInputCloses();
}

int openEvent(const std::string& name) {
    auto event = platform::NamedEvent::open(name);
    if (!event)
        return failed("event");
    report("created=" + std::to_string(event->created()));
    return holdUntilInputCloses();
}

int signalEvent(const std::string& name) {
    auto event = platform::NamedEvent::open(name);
    if (!event)
        return failed("event");
    event->signal();
    report("signalled");
    return 0;
}

int waitForEvents(DWORD timeoutMs, bool waitAll, const std::vector<std::string>& names) {
    std::vector<platform::NamedEvent> events;
    for (const std::string& name : names) {
        auto event = platform::NamedEvent::open(name);
        if (!event)
            return failed("event");
        events.push_back(std::move(*event));
    }
    std::vector<platform::NamedEvent*> waited;
    for (auto& event : events)
        waited.push_back(&event);
    report("waiting");
    report("result=" + std::to_string(platform::waitForEvents(waited, waitAll, timeoutMs)));
    return 0;
}

const ChildCommand kCommands[] = {
    {"block", 2,
     [](const Arguments& a) {
         return openBlock(a[1], std::stoul(a[2]), a.size() > 3 ? a[3].c_str() : nullptr);
     }},
    {"lock", 1, [](const Arguments& a) { return takeLock(a[1]); }},
    {"event", 1, [](const Arguments& a) { return openEvent(a[1]); }},
    {"signal", 1, [](const Arguments& a) { return signalEvent(a[1]); }},
    {"wait", 3,
     [](const Arguments& a) {
         return waitForEvents(static_cast<DWORD>(std::stoul(a[1])), a[2] == "1", {a.begin() + 3, a.end()});
     }},
};

} // namespace

int main(int argc, char** argv) {
    return runChildCommand(argc, argv, kCommands);
}
