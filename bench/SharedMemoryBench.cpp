// The shared-memory store: operations per second in one process, and the
// latency of a set-and-wake round trip between two processes, beside the
// same round trip over two bare futex words (the machine's floor).

#include "common/SharedMemory.h"
#include "platform/errors/Win32Errors.h"
#include "platform/sync/Futex.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr DWORD kSize = 8120;
constexpr DWORD kRoundTripWait = 2000;
// The largest DWORD. Rounds count up from 1, so it stands clear of them, and it also satisfies the
// "at least" test in waitForWord whatever round the child is waiting for.
constexpr DWORD kStopValue = 0xFFFFFFFF;

// The benchmark's named objects meet nobody else's.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvantis-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
        // Each benchmark declares this folder before its CSharedMemory, so the variable is set
        // before the store is opened, and the folder is removed after the store is gone.
        setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~PrivateRuntimeFolder() {
        // With an error code remove_all does not throw for a failed removal, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

private:
    std::string m_path;
};

void BM_GetValue(benchmark::State& state) {
    PrivateRuntimeFolder folder;
    CSharedMemory memory("SyncMemory", kSize, nullptr, nullptr);
    memory.AddValue("TorvaIISettings", 1028, nullptr);
    memory.AddDwordValue("S", 0);
    std::vector<BYTE> buffer(1028);
    for (auto _ : state) {
        // Set to the full buffer size each round, so a length changed by one read cannot carry
        // into the next.
        DWORD length = static_cast<DWORD>(buffer.size());
        benchmark::DoNotOptimize(memory.GetValue("S", buffer.data(), length));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetValue);

void BM_SetValue(benchmark::State& state) {
    PrivateRuntimeFolder folder;
    CSharedMemory memory("SyncMemory", kSize, nullptr, nullptr);
    memory.AddValue("TorvaIISettings", 1028, nullptr);
    const std::vector<BYTE> settings(1028, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(memory.SetValue("TorvaIISettings", settings.data(), 1028));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetValue);

void BM_InterlockedIncrement(benchmark::State& state) {
    PrivateRuntimeFolder folder;
    CSharedMemory memory("SyncMemory", kSize, nullptr, nullptr);
    memory.AddDwordValue("S", 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(memory.InterlockedIncrement("S"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InterlockedIncrement);

// The other process: answers every "Ping" by setting "Pong" to the same
// number, until "Ping" says stop. Its first "Pong" says it is listening.
[[noreturn]] void echoPings() {
    // The child opens the store itself by name instead of using the object inherited through fork.
    // It leaves only through _exit, which runs no destructors, so the parent's runtime folder is
    // not deleted by the child.
    CSharedMemory memory("SyncMemory", kSize, nullptr, nullptr);
    (void)memory.WaitForValueChange("Ping", 0);
    // Sent only after the zero-length wait above. The parent holds back its first real "Ping"
    // until it sees this, so that wait cannot use up a ping that needs an answer.
    memory.SetDwordValue("Pong", 0);
    for (;;) {
        // The limit also ends the child when the parent has gone away without sending the stop
        // value.
        if (memory.WaitForValueChange("Ping", kRoundTripWait) != platform::WAIT_OBJECT_0)
            _exit(1);
        const DWORD ping = memory.GetDwordValue("Ping", kStopValue);
        if (ping == kStopValue)
            _exit(0);
        memory.SetDwordValue("Pong", ping);
    }
}

// Takes its own copy because nth_element reorders the samples, and the caller asks for two
// percentiles of the same list. The position is cut to a whole number: of 100 samples, 0.99 * 99 =
// 98.01 picks index 98, the second largest. No samples give 0.
double percentile(std::vector<double> samples, double fraction) {
    if (samples.empty())
        return 0;
    const auto at =
        samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
    // Puts just the wanted element in its sorted place, which is cheaper than sorting everything.
    std::nth_element(samples.begin(), at, samples.end());
    return *at;
}

void reportRoundTrips(benchmark::State& state, const std::vector<double>& microseconds) {
    state.counters["median_us"] = percentile(microseconds, 0.5);
    state.counters["p99_us"] = percentile(microseconds, 0.99);
}

void BM_SetAndWakeRoundTrip(benchmark::State& state) {
    PrivateRuntimeFolder folder;
    CSharedMemory memory("SyncMemory", kSize, nullptr, nullptr);
    memory.AddDwordValue("Ping", 0);
    memory.AddDwordValue("Pong", 0);
    (void)memory.WaitForValueChange("Pong", 0);
    // Forked after both values exist and after the zero-length wait on "Pong", so that wait cannot
    // take the child's first "Pong".
    const pid_t echo = fork();
    if (echo == 0)
        echoPings();
    // A failed start does not return here, because the code after the loop still has to send the
    // stop value and collect the child.
    if (memory.WaitForValueChange("Pong", kRoundTripWait) != platform::WAIT_OBJECT_0)
        state.SkipWithError("the other process did not start");

    std::vector<double> microseconds;
    DWORD round = 0;
    for (auto _ : state) {
        if (state.error_occurred())
            break;
        const auto start = std::chrono::steady_clock::now();
        // The first round is 1. The child's greeting was 0, so a leftover greeting does not pass
        // the comparison below as an answer.
        memory.SetDwordValue("Ping", ++round);
        if (memory.WaitForValueChange("Pong", kRoundTripWait) != platform::WAIT_OBJECT_0 ||
            memory.GetDwordValue("Pong", 0) != round) {
            state.SkipWithError("the other process did not answer");
            break;
        }
        microseconds.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    // Sent on success and on failure alike. Without it waitpid would sit until the child's own
    // wait ran out.
    memory.SetDwordValue("Ping", kStopValue);
    int status = 0;
    waitpid(echo, &status, 0);
    reportRoundTrips(state, microseconds);
}
// Real time, because this process sleeps while the other one works and CPU time would leave that
// half out.
BENCHMARK(BM_SetAndWakeRoundTrip)->UseRealTime();

// Sleeps until the word has reached the value; false when that takes too long.
bool waitForWord(std::uint32_t& word, std::uint32_t value) {
    // The deadline is fixed once, before the loop, so repeated wake-ups cannot stretch the total
    // wait.
    const platform::WaitDeadline deadline = platform::deadlineAfter(kRoundTripWait);
    const platform::FutexWaitMethod method = platform::preferredFutexWaitMethod();
    for (;;) {
        const std::uint32_t seen = std::atomic_ref(word).load();
        // "At least" instead of "equal" lets the stop value end a wait for any round.
        if (seen >= value)
            return true;
        if (platform::hasPassed(deadline))
            return false;
        // The kernel puts the caller to sleep only while the word still holds the value just seen.
        // A store between the load and the wait is therefore not missed, and a wake-up without a
        // new value merely goes round the loop again.
        const platform::FutexWaiter waiter{&word, seen};
        (void)platform::futexWaitAny({&waiter, 1}, deadline, method);
    }
}

void setWord(std::uint32_t& word, std::uint32_t value) {
    // The store comes before the wake. The other way round, a woken waiter could read the old
    // value and go back to sleep with no further wake to come.
    std::atomic_ref(word).store(value);
    platform::futexWakeAll(&word);
}

// The floor under the store's round trip: the same two wake-ups between two
// processes, on two futex words in a shared page and nothing else.
void BM_BareFutexRoundTrip(benchmark::State& state) {
    // MAP_SHARED keeps this one page common to both processes after the fork; a private mapping
    // would be copied on the first write. Anonymous memory starts as zeros, so neither word has
    // reached round 1 yet.
    void* page =
        mmap(nullptr, 2 * sizeof(std::uint32_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        state.SkipWithError("no shared page");
        return;
    }
    std::uint32_t& ping = static_cast<std::uint32_t*>(page)[0];
    std::uint32_t& pong = static_cast<std::uint32_t*>(page)[1];
    const pid_t echo = fork();
    if (echo == 0) {
        // The child counts the rounds for itself, in step with the parent's ++round. A wait that
        // times out ends the loop and the child exits with 1.
        for (std::uint32_t round = 1; waitForWord(ping, round); ++round) {
            // Tested before answering, since the stop value also satisfies the wait for an
            // ordinary round.
            if (std::atomic_ref(ping).load() == kStopValue)
                _exit(0);
            setWord(pong, round);
        }
        _exit(1);
    }

    std::vector<double> microseconds;
    std::uint32_t round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        setWord(ping, ++round);
        if (!waitForWord(pong, round)) {
            state.SkipWithError("the other process did not answer");
            break;
        }
        microseconds.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    setWord(ping, kStopValue);
    int status = 0;
    // Collects the child, so that no finished process is left behind.
    waitpid(echo, &status, 0);
    munmap(page, 2 * sizeof(std::uint32_t));
    reportRoundTrips(state, microseconds);
}
BENCHMARK(BM_BareFutexRoundTrip)->UseRealTime();

} // namespace
