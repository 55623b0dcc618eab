/*
 * Tests starting, listing, inspecting and terminating processes, mostly against short-lived
 * children that SpawnedChild kills and reaps. Children are brought into a known state, running,
 * zombie or reaped, before they are queried, because process ids and states change on their own.
 * The module tests use the test program itself, whose mappings and memory are at hand.
 */
#include "platform/errors/Win32Errors.h"
#include "platform/process/ProcessList.h"
#include "platform/process/ProcessModules.h"
#include "platform/process/ProcessSpawn.h"
#include "platform/process/ProcessTermination.h"
#include "tests/platform/process/SpawnedChild.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace process = platform::process;
using process::TerminateStatus;
using testing_support::SpawnedChild;

namespace {

// The system reports an executable by its resolved path, while /bin/sleep may lead through links.
// A path that cannot be resolved is returned as it is.
std::string realPath(const char* path) {
    char resolved[PATH_MAX];
    return ::realpath(path, resolved) ? resolved : path;
}

SpawnedChild sleeper() {
    return SpawnedChild("/bin/sleep", {"sleep", "30"});
}

TEST(ProcessSpawn, RefusesAPathThatIsNotFullAndAnEmptyArgv) {
    // Starts at 1, so that the 0 checked below shows a failed start clears the id.
    pid_t pid = 1;
    EXPECT_EQ(process::spawnProgram("sleep", {"sleep", "1"}, pid), platform::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(pid, 0);
    EXPECT_EQ(process::spawnProgram("/bin/sleep", {}, pid), platform::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(process::spawnProgram("/nonexistent/program", {"program"}, pid),
              platform::ERROR_FILE_NOT_FOUND);
}

TEST(ProcessSpawn, ArgumentsReachTheProgramUnsplit) {
    // A shell would split these and run the part after the semicolon.
    SpawnedChild child("/usr/bin/test", {"test", "a b;false", "=", "a b;false"});
    ASSERT_NE(child.pid(), 0);
    int status = -1;
    ASSERT_EQ(::waitpid(child.pid(), &status, 0), child.pid());
    // The program compares its second and fourth arguments and exits with 0 only if they are
    // equal. Split at the spaces, they would no longer form a valid comparison.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ProcessList, ListsAStartedChildByItsExecutable) {
    SpawnedChild child = sleeper();
    ASSERT_NE(child.pid(), 0);

    const auto ids = process::listProcessIds();
    ASSERT_TRUE(ids);
    EXPECT_TRUE(std::is_sorted(ids->begin(), ids->end()));
    // Binary search needs the ascending order checked just above.
    EXPECT_TRUE(std::binary_search(ids->begin(), ids->end(), ::getpid()));

    const auto processes = process::snapshotProcesses();
    ASSERT_TRUE(processes);
    const auto found = std::find_if(processes->begin(), processes->end(),
                                    [&](const process::ProcessInfo& p) { return p.pid == child.pid(); });
    ASSERT_NE(found, processes->end());
    EXPECT_EQ(found->name, "sleep");

    std::string path;
    EXPECT_EQ(process::executableOf(child.pid(), path), platform::ERROR_SUCCESS);
    EXPECT_EQ(path, realPath("/bin/sleep"));
}

TEST(ProcessList, AZombieHasNoExecutableButKeepsItsShortName) {
    SpawnedChild child = SpawnedChild::zombie();
    ASSERT_NE(child.pid(), 0);

    // A failed query must empty the output, so that no old path is taken for an answer.
    std::string path = "stale";
    EXPECT_EQ(process::executableOf(child.pid(), path), platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(path, "");
    const auto processes = process::snapshotProcesses();
    ASSERT_TRUE(processes);
    const auto found = std::find_if(processes->begin(), processes->end(),
                                    [&](const process::ProcessInfo& p) { return p.pid == child.pid(); });
    ASSERT_NE(found, processes->end());
    // The executable link of a zombie is gone, but the kernel keeps the short name until it is
    // reaped.
    EXPECT_EQ(found->name, "true");
}

// A short name may hold parentheses and what looks like the fields after it.
TEST(ProcessList, ALifeIsReadPastTheShortName) {
    testing_support::TempFolder folder;
    // In the process's stat line this name appears as (a) Z (b). A reader that stops at the first
    // closing parenthesis would take the Z for the state; the name ends at the last one.
    const std::string oddName = folder.file("a) Z (b");
    ASSERT_EQ(::symlink(realPath("/bin/sleep").c_str(), oddName.c_str()), 0);
    SpawnedChild child(oddName, {"sleep", "30"});
    ASSERT_NE(child.pid(), 0);
    const auto life = process::lifeOf(child.pid());
    ASSERT_TRUE(life);
    EXPECT_NE(life->state, 'Z');
    EXPECT_GE(life->startTime, process::lifeOf(::getpid())->startTime);

    ::kill(child.pid(), SIGKILL);
    // The signal takes effect some time after kill returns, so the state is read only once the
    // zombie is there.
    ASSERT_TRUE(testing_support::waitUntilZombie(child.pid()));
    EXPECT_EQ(process::lifeOf(child.pid())->state, 'Z');
    // Copied first, because reap sets the child's own id to 0.
    const pid_t pid = child.pid();
    child.reap();
    EXPECT_FALSE(process::lifeOf(pid));
}

TEST(ProcessTermination, OnlyTheExpectedExecutableIsEnded) {
    struct Case {
        const char* expected;
        TerminateStatus status;
    };
    // A bare name is compared with the executable's file name, while a full path may reach the
    // same file through a link. A trailing slash makes no match.
    const Case cases[] = {
        {"/bin/true", TerminateStatus::otherExecutable},
        {"true", TerminateStatus::otherExecutable},
        {"", TerminateStatus::otherExecutable},
        {"/usr/bin/sleep/", TerminateStatus::otherExecutable},
        {"sleep", TerminateStatus::terminated},
        {"/bin/sleep", TerminateStatus::terminated}, // a link to the same file
    };
    for (const Case& c : cases) {
        SpawnedChild child = sleeper();
        ASSERT_NE(child.pid(), 0);
        // Each case gets a fresh child. Where it is terminated, reap must return SIGTERM, which
        // shows the requested signal ended it and not the SIGKILL of the cleanup.
        EXPECT_EQ(process::terminateProcess(child.pid(), c.expected, SIGTERM), c.status) << c.expected;
        if (c.status == TerminateStatus::terminated)
            EXPECT_EQ(child.reap(), SIGTERM) << c.expected;
        else
            EXPECT_TRUE(child.isRunning()) << c.expected;
    }
}

TEST(ProcessTermination, AnEndedProcessIsNotFound) {
    SpawnedChild child = sleeper();
    const pid_t pid = child.pid();
    ASSERT_NE(pid, 0);
    ::kill(pid, SIGKILL);
    child.reap();
    EXPECT_EQ(process::terminateProcess(pid, "sleep", SIGTERM), TerminateStatus::noSuchProcess);
    // To kill, 0 means the caller's own process group and -1 every process it may signal, so
    // neither may ever be passed on.
    EXPECT_EQ(process::terminateProcess(0, "sleep", SIGTERM), TerminateStatus::noSuchProcess);
    EXPECT_EQ(process::terminateProcess(-1, "sleep", SIGTERM), TerminateStatus::noSuchProcess);
}

// As root, a child that gave up its rights; otherwise init.
TEST(ProcessTermination, AnotherUsersProcessIsRefused) {
    pid_t pid = 0;
    if (::geteuid() == 0) {
        pid = ::fork();
        if (pid == 0) {
            // The group goes first, as setgid needs the rights that setuid gives up.
            if (::setgid(65534) == 0 && ::setuid(65534) == 0)
                ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        // The owner changes before exec; wait until the child runs sleep.
        std::string path;
        // At most 200 rounds of 10 ms, about two seconds. Until exec the child still shows the
        // test's own executable.
        for (int i = 0; i < 200 && (process::executableOf(pid, path) != 0 || path != realPath("/bin/sleep"));
             ++i)
            ::usleep(10000);
    } else {
        const auto owner = process::ownerOf(1);
        // Where init runs as the same user, as in some containers, there is nobody else's process
        // to test with.
        if (!owner || owner->real == ::getuid())
            GTEST_SKIP() << "no process of another user to try";
        pid = 1;
    }
    // Init is not normally called sleep either, so this answer also shows that the owner is judged
    // before the executable.
    EXPECT_EQ(process::terminateProcess(pid, "sleep", SIGTERM), TerminateStatus::otherOwner);
    if (pid != 1) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

TEST(ProcessModules, ListsTheExecutableFirstAndOnceAndNoAnonymousMemory) {
    const auto modules = process::listModules(::getpid());
    ASSERT_TRUE(modules);
    ASSERT_FALSE(modules->empty());
    std::string self;
    ASSERT_EQ(process::executableOf(::getpid(), self), platform::ERROR_SUCCESS);
    EXPECT_EQ(modules->front().path, self);
    EXPECT_EQ(std::count_if(modules->begin(), modules->end(), [&](const auto& m) { return m.path == self; }),
              1);
    // Mappings without a file have no name or one in brackets such as [heap], so a leading slash
    // rules them out.
    for (const auto& module : *modules)
        EXPECT_EQ(module.path.front(), '/') << module.path;
    // The executable is put first whatever its address; only the rest is in order of base.
    EXPECT_TRUE(std::is_sorted(modules->begin() + 1, modules->end(),
                               [](const auto& a, const auto& b) { return a.base < b.base; }));
}

TEST(ProcessModules, PreferredBaseComesFromTheLoadSegments) {
    // An ELF image in this process's own memory, linked to load at 0x400000.
    struct Image {
        Elf64_Ehdr header;
        Elf64_Phdr programs[2];
    } image{};
    std::copy_n(ELFMAG, SELFMAG, image.header.e_ident);
    image.header.e_ident[EI_CLASS] = ELFCLASS64;
    image.header.e_phoff = offsetof(Image, programs);
    image.header.e_phentsize = sizeof(Elf64_Phdr);
    image.header.e_phnum = 2;
    image.programs[0] = {PT_LOAD, 0, 0, 0x401000, 0, 0, 0, 0x1000};
    // The lower of the two addresses counts although it comes second, rounded down to the
    // alignment: 0x400123 with 0x1000 gives 0x400000.
    image.programs[1] = {PT_LOAD, 0, 0, 0x400123, 0, 0, 0, 0x1000};
    const auto base = reinterpret_cast<std::uintptr_t>(&image);
    EXPECT_EQ(process::modulePreferredBase(::getpid(), base), 0x400000u);

    // Without the ELF magic the headers are not believed, and the answer is 0.
    image.header.e_ident[EI_MAG0] = 'M';
    EXPECT_EQ(process::modulePreferredBase(::getpid(), base), 0u);
}

} // namespace
