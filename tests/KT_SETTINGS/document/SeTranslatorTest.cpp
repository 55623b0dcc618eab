// A fault of the program is told once, in a stamped log entry and by the
// reporter, then ends the program as the fault would.

#include "KT_SETTINGS/document/SeTranslator.h"
#include "KT_SETTINGS/document/CSeException.h"
#include "Varlok/CUtilities.h"
#include "platform/clock/Clock.h"
#include "platform/fs/FileSizeLimit.h"
#include "platform/threads/MainThreadStack.h"
#include "platform/threads/StartThread.h"
#include "platform/threads/WorkerThread.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <alloca.h>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <limits>
#include <optional>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

// A breakpoint at an address the test can name. The processor reports it
// past its instruction: it does not come again.
extern "C" void breakpointInstruction();
asm(".pushsection .text\n"
    ".type breakpointInstruction, @function\n"
    "breakpointInstruction:\n"
    "    int3\n"
    "    ret\n"
    ".popsection\n");

// Moves the stack pointer to the address given, pushes there, then writes at
// 0x10: a stack pointer gone wild, where a push faults, or where it does not.
extern "C" [[noreturn]] void faultWithTheStackPointerAt(std::uintptr_t stackPointer);
asm(".pushsection .text\n"
    ".type faultWithTheStackPointerAt, @function\n"
    "faultWithTheStackPointerAt:\n"
    "    mov %rdi, %rsp\n"
    "    push %rax\n"
    "    movl $1, 0x10\n"
    "    ud2\n"
    ".popsection\n");

namespace {

using testing::EndsWith;
using testing_support::readFile;

constexpr std::time_t kTuesdayMorning = 1797318000; // 2026/12/15 07:00:00 UTC

// "0x%.8x": eight digits at least, more only where the address needs them.
TEST(CSeException, NamesTheCodeAndTheAddressInEightDigitsOrAsManyAsItNeeds) {
    std::string text;
    const std::pair<std::uintptr_t, const char*> addresses[] = {
        {0x10, "0x00000010"},
        {0xdeadbeef, "0xdeadbeef"},
        {0x123456789, "0x123456789"},
        {0x7ffc0b088ef8, "0x7ffc0b088ef8"},
        {std::numeric_limits<std::uintptr_t>::max(), "0xffffffffffffffff"},
    };
    for (const auto& [address, shown] : addresses) {
        EXPECT_TRUE(CSeException(0xC0000005, address).GetErrorMessage(text));
        EXPECT_EQ(text, std::string("Exception ACCESS_VIOLATION (0xc0000005) at address ") + shown + ".");
    }
    EXPECT_FALSE(CSeException(0xC0000017, 0x10).GetErrorMessage(text));
    EXPECT_EQ(text, "Unknown exception.");
    char buffer[10] = "full";
    UINT help = 7;
    EXPECT_FALSE(CSeException(0xC0000005, 0x10).GetErrorMessage(buffer, sizeof buffer, &help));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(help, 0u);
}

TEST(SeTranslator, SignalsMapToTheSystemsCodes) {
    EXPECT_EQ(SeCodeOfSignal(SIGSEGV, SEGV_MAPERR), 0xC0000005u);
    EXPECT_EQ(SeCodeOfSignal(SIGFPE, FPE_INTDIV), 0xC0000094u);
    EXPECT_EQ(SeCodeOfSignal(SIGILL, ILL_ILLOPC), 0xC000001Du);
    EXPECT_EQ(SeCodeOfSignal(SIGBUS, BUS_ADRALN), 0x80000002u);
    EXPECT_EQ(SeCodeOfSignal(SIGTRAP, SI_KERNEL), 0x80000003u);
}

// An address the test can name, that no page ever maps.
void accessViolation() {
    static volatile std::uintptr_t address = 0x10;
    *reinterpret_cast<volatile int*>(address) = 1;
}

// Calls itself until the thread's stack is gone.
std::size_t overflowStack(std::size_t depth) {
    volatile char frame[256];
    frame[depth % sizeof frame] = 1;
    if (depth == std::numeric_limits<std::size_t>::max())
        return 0;
    return overflowStack(depth + 1) + frame[0];
}

// Frames of 1 MiB, each touched first at its lowest byte, as a large local
// array is: the stack pointer jumps past any guard.
std::size_t overflowStackInLargeFrames(std::size_t depth) {
    auto* frame = static_cast<volatile char*>(alloca(1u << 20));
    frame[0] = 1;
    if (depth == std::numeric_limits<std::size_t>::max())
        return 0;
    return overflowStackInLargeFrames(depth + 1) + frame[0];
}

std::string hexText(std::uintptr_t value) {
    std::ostringstream text;
    text << "0x" << std::hex << value;
    return text.str();
}

// Why a child cannot lift its stack limit to unlimited, where it cannot.
std::optional<std::string> whyTheStackLimitCannotBeLifted() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0)
        return "the stack limit cannot be read";
    if (limit.rlim_max != RLIM_INFINITY && geteuid() != 0)
        return "the stack limit cannot be lifted here: its hard limit is " + std::to_string(limit.rlim_max);
    return std::nullopt;
}

// A reporter in place of the box: it adds its arguments as a line to the
// file "reports", then runs what it is given. Like the suite's programs it
// needs a program's stack: under a limit of less than 1 MiB it ends at once.
std::string stubReporter(const testing_support::TempFolder& folder, const std::string& afterwards = "") {
    const std::string path = folder.file("reporter");
    testing_support::writeFile(path, "#!/bin/sh\nstack=$(ulimit -s)\n"
                                     "[ \"$stack\" = unlimited ] || [ \"$stack\" -ge 1024 ] || exit 1\n"
                                     "echo \"$@\" >>'" +
                                         folder.file("reports") + "'\n" + afterwards);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// Runs the body in a child process with the handlers in place, put there
// once the process is ready; how the child ended. The child's main thread
// starts with a bounded stack, as a program's does, whatever the test ran
// under; ready may lift it.
int childStatus(
    const std::string& reporter, const std::function<void()>& body,
    const std::function<void()>& ready = [] {}) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);
        // No core file of a fault made on purpose.
        const rlimit noCore{0, 0};
        (void)setrlimit(RLIMIT_CORE, &noCore);
        platform::boundMainThreadStack();
        ready();
        if (!InstallSeTranslator(reporter))
            _exit(3);
        body();
        _exit(4);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return status;
}

TEST(SeTranslator, AFaultEndsTheProgramByItsSignalOnceItsReporterEnded) {
    struct Case {
        void (*fault)();
        int signal;
        std::string report;
    };
    const std::string breakpointAt = hexText(reinterpret_cast<std::uintptr_t>(&breakpointInstruction));
    for (const Case& c : {Case{breakpointInstruction, SIGTRAP, "--report-fault 0x80000003 " + breakpointAt},
                          Case{accessViolation, SIGSEGV, "--report-fault 0xc0000005 0x10"}}) {
        testing_support::TempFolder folder;
        const int status = childStatus(stubReporter(folder), c.fault);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.report << " " << status;
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.report;
        EXPECT_EQ(readFile(folder.file("reports")), c.report + "\n");
    }
}

UINT overflowWorkerStack(void*) {
    return static_cast<UINT>(overflowStack(0));
}

// A stray read just below the calling thread's stack, in its guard page,
// with the stack pointer far above.
void readBelowThisThreadsStack() {
    pthread_attr_t attributes;
    void* stack = nullptr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0 ||
        pthread_attr_getstack(&attributes, &stack, &size) != 0)
        _exit(6);
    (void)pthread_attr_destroy(&attributes);
    (void)*(reinterpret_cast<volatile const char*>(stack) - 64);
}

// The main thread's stack without a limit, where the hard limit allows it,
// and an address space used up a few MiB on: the stack stops growing long
// before it meets the mapping below it.
void limitTheAddressSpace() {
    rlimit stack{};
    std::size_t pages = 0;
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || !(std::ifstream("/proc/self/statm") >> pages))
        _exit(6);
    stack.rlim_cur = stack.rlim_max;
    const rlim_t size = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (8u << 20);
    const rlimit space{size, size};
    if (setrlimit(RLIMIT_STACK, &stack) != 0 || setrlimit(RLIMIT_AS, &space) != 0)
        _exit(6);
}

// A stack limit of 16 KiB, and the stacks of that size that a program
// started under it gives its threads.
void limitTheStackTo16KiB() {
    constexpr std::size_t kLimit = 16 * 1024;
    rlimit stack{};
    pthread_attr_t attributes;
    if (getrlimit(RLIMIT_STACK, &stack) != 0 || pthread_attr_init(&attributes) != 0)
        _exit(6);
    stack.rlim_cur = kLimit;
    if (setrlimit(RLIMIT_STACK, &stack) != 0 || pthread_attr_setstacksize(&attributes, kLimit) != 0 ||
        pthread_setattr_default_np(&attributes) != 0)
        _exit(6);
    (void)pthread_attr_destroy(&attributes);
}

// The thread's stack is gone, so the fault is told on the stack the main
// thread was given with the handlers, or a thread of the suite as it started;
// a stack pointer run out of its stack, or a fault where that stack could not
// grow, is that stack's overflow, any other fault there or elsewhere a bad
// access.
TEST(SeTranslator, AStackOverflowOrABadAccessIsToldByItsNameAndAddress) {
    struct Case {
        const char* fault;
        void (*body)();
        std::string report; // how it starts
        std::string told;   // how it starts
        void (*ready)() = [] {};
    };
    const std::string overflowReport = "--report-fault 0xc00000fd 0x";
    const std::string overflowText = "Exception STACK_OVERFLOW (0xc00000fd) at address 0x";
    const Case cases[] = {
        {"the main thread's overflow", [] { (void)overflowStack(0); }, overflowReport, overflowText},
        {"a started thread's overflow", [] { platform::startThread([] { (void)overflowStack(0); }).join(); },
         overflowReport, overflowText},
        {"a worker thread's overflow",
         [] { platform::WorkerThread::start(&overflowWorkerStack, nullptr, false)->join(); }, overflowReport,
         overflowText},
        {"an access at 0x10", accessViolation, "--report-fault 0xc0000005 0x10\n",
         "Exception ACCESS_VIOLATION (0xc0000005) at address 0x00000010.\n"},
        {"a read just below a started thread's stack",
         [] { platform::startThread(readBelowThisThreadsStack).join(); }, "--report-fault 0xc0000005 0x",
         "Exception ACCESS_VIOLATION (0xc0000005) at address 0x"},
        {"a started thread's frame larger than its guard",
         [] { platform::startThread([] { (void)overflowStackInLargeFrames(0); }).join(); }, overflowReport,
         overflowText},
        {"the main thread's overflow without a stack limit, its address space limited",
         [] { (void)overflowStack(0); }, overflowReport, overflowText, limitTheAddressSpace},
        {"a started thread's overflow under a stack limit of 16 KiB",
         [] { platform::startThread([] { (void)overflowStack(0); }).join(); }, overflowReport, overflowText,
         limitTheStackTo16KiB},
        {"a push with the stack pointer at 8", [] { faultWithTheStackPointerAt(8); },
         "--report-fault 0xc0000005 0x0\n",
         "Exception ACCESS_VIOLATION (0xc0000005) at address 0x00000000.\n"},
        {"an access at 0x10 with the stack pointer in the heap",
         [] { faultWithTheStackPointerAt(reinterpret_cast<std::uintptr_t>(new std::uintptr_t[512] + 256)); },
         "--report-fault 0xc0000005 0x10\n",
         "Exception ACCESS_VIOLATION (0xc0000005) at address 0x00000010.\n"},
        {"a started thread's access at 0x10 with the stack pointer in the heap",
         [] {
             platform::startThread([] {
                 faultWithTheStackPointerAt(reinterpret_cast<std::uintptr_t>(new std::uintptr_t[512] + 256));
             }).join();
         },
         "--report-fault 0xc0000005 0x10\n",
         "Exception ACCESS_VIOLATION (0xc0000005) at address 0x00000010.\n"},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder folder;
        const std::string errors = folder.file("errors");
        const int status = childStatus(
            stubReporter(folder),
            [&] {
                if (!freopen(errors.c_str(), "w", stderr))
                    _exit(5);
                c.body();
            },
            c.ready);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.fault << " " << status;
        EXPECT_EQ(WTERMSIG(status), SIGSEGV) << c.fault;
        EXPECT_THAT(readFile(folder.file("reports")), testing::StartsWith(c.report)) << c.fault;
        EXPECT_THAT(readFile(errors), testing::StartsWith(c.told)) << c.fault;
    }
}

// Without a limit the main thread's stack grows until it comes within the
// kernel's gap of the mapping below it: a mapping placed a few MiB below
// keeps the overflow short.
TEST(SeTranslator, AMainThreadOverflowWithoutAStackLimitIsAStackOverflow) {
    if (const std::optional<std::string> why = whyTheStackLimitCannotBeLifted())
        GTEST_SKIP() << *why;
    testing_support::TempFolder folder;
    const std::string errors = folder.file("errors");
    const int status = childStatus(
        stubReporter(folder),
        [&] {
            if (!freopen(errors.c_str(), "w", stderr))
                _exit(5);
            (void)overflowStack(0);
        },
        [] {
            const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
            const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
            const std::uintptr_t below =
                (reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - (16u << 20)) & ~(page - 1);
            if (setrlimit(RLIMIT_STACK, &unlimited) != 0 ||
                mmap(reinterpret_cast<void*>(below), page, PROT_READ,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0) == MAP_FAILED)
                _exit(6);
        });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_THAT(readFile(folder.file("reports")), testing::StartsWith("--report-fault 0xc00000fd 0x"));
    EXPECT_THAT(readFile(errors), testing::StartsWith("Exception STACK_OVERFLOW (0xc00000fd) at address 0x"));
}

// Under ulimit -s unlimited a program's start gives its main thread the
// default limit: a runaway recursion ends there, told as an overflow, long
// before it has used up the address space it may have (here 64 MiB more,
// lest a failure starve the machine).
TEST(SeTranslator, AMainThreadOverflowUnderAnUnlimitedStackLimitEndsAtTheDefaultLimit) {
    if (const std::optional<std::string> why = whyTheStackLimitCannotBeLifted())
        GTEST_SKIP() << *why;
    testing_support::TempFolder folder;
    const std::string errors = folder.file("errors");
    const auto deepest = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const int status = childStatus(
        stubReporter(folder),
        [&] {
            if (!freopen(errors.c_str(), "w", stderr))
                _exit(5);
            (void)overflowStack(0);
        },
        [] {
            std::size_t pages = 0;
            if (!(std::ifstream("/proc/self/statm") >> pages))
                _exit(6);
            const rlim_t size = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64u << 20);
            const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
            const rlimit space{size, size};
            if (setrlimit(RLIMIT_STACK, &unlimited) != 0 || setrlimit(RLIMIT_AS, &space) != 0)
                _exit(6);
            platform::boundMainThreadStack();
        });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const std::string report = readFile(folder.file("reports"));
    EXPECT_THAT(report, testing::StartsWith("--report-fault 0xc00000fd 0x"));
    EXPECT_THAT(readFile(errors), testing::StartsWith("Exception STACK_OVERFLOW (0xc00000fd) at address 0x"));
    const std::uintptr_t address = std::stoull(report.substr(report.rfind(' ') + 1), nullptr, 16);
    EXPECT_LT(deepest - address, platform::kDefaultStackLimit) << report;
}

// The program ignores the file-size limit's signal; the reporter, a program
// of its own, gets it at its default.
TEST(SeTranslator, TheReporterStartsWithTheFileSizeLimitsSignalAtItsDefault) {
    testing_support::TempFolder folder;
    const std::string ignored = folder.file("ignored");
    const int status =
        childStatus(stubReporter(folder, "mask=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status)\n"
                                         "echo $(( (0x$mask >> " +
                                             std::to_string(SIGXFSZ - 1) + ") & 1 )) >'" + ignored + "'\n"),
                    accessViolation, platform::failWritesPastFileSizeLimit);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(readFile(ignored), "0\n");
}

TEST(SeTranslator, TwoThreadsFaultingTogetherStartOneReporter) {
    testing_support::TempFolder folder;
    // The reporter holds on, so that a second one would run beside it.
    const int status = childStatus(stubReporter(folder, "sleep 1\n"), [] {
        std::latch start(2);
        const auto faulter = [&start] {
            start.arrive_and_wait();
            accessViolation();
        };
        std::thread first(faulter);
        std::thread second(faulter);
        first.join();
        second.join();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_EQ(readFile(folder.file("reports")), "--report-fault 0xc0000005 0x10\n");
}

// Stamped with the local time and the seconds since the log's previous
// stamp, on a line of its own, as every other entry.
TEST(SeTranslator, TheFaultLineIsAStampedEntryOfItsOwnInTheLog) {
    testing_support::TempFolder folder;
    const std::string log = folder.file("quorlan_applog.txt");
    const int status = childStatus("", [&log] {
        setenv("TZ", "CET-1", 1);
        tzset();
        platform::ManualClock clock(kTuesdayMorning);
        const platform::ScopedClock useClock(clock);
        CUtilities utilities("fault test", log.c_str(), nullptr);
        clock.advance(std::chrono::seconds(7));
        SetFaultLog(&utilities);
        accessViolation();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_THAT(readFile(log), EndsWith("This file is " + log +
                                        "\r\n2026/12/15 08:00:07 (   7) Exception ACCESS_VIOLATION "
                                        "(0xc0000005) at address 0x00000010."));
}

} // namespace
