/*
 * Walks the processes and modules of the running system and checks them against children the tests
 * start and against the test process itself. nameInWalk goes through a walk until it meets a given
 * process, and enumeratorWithMethod fixes which method supplies the names. The enumerator keeps
 * the position of a walk, so a First call has to come before the Next calls.
 */
#include "common/ProcessEnumerator.h"
#include "tests/platform/process/SpawnedChild.h"
#include "tests/support/TempFolder.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using testing_support::SpawnedChild;

namespace {

// Resolves symbolic links, since the per-process method names the real file, which may lie
// elsewhere than /bin. A path that cannot be resolved comes back unchanged.
std::string realPath(const char* path) {
    char resolved[PATH_MAX];
    return ::realpath(path, resolved) ? resolved : path;
}

// The name the walk gives the process, or nothing when the walk misses it.
std::optional<std::string> nameInWalk(CProcessEnumerator& enumerator, pid_t pid) {
    CProcessEntry entry;
    for (BOOL more = enumerator.GetFirstProcess(&entry); more; more = enumerator.GetNextProcess(&entry)) {
        EXPECT_EQ(entry.extra, 0u);
        // One entry is refilled at each step, so the name is copied into a string of its own
        // before returning.
        if (entry.id == static_cast<std::uintptr_t>(pid))
            return std::string(entry.GetName());
    }
    return std::nullopt;
}

CProcessEnumerator enumeratorWithMethod(int method) {
    CProcessEnumerator enumerator;
    // SetMethod returns the method in force afterwards, so getting the same value back means it
    // was accepted.
    EXPECT_EQ(enumerator.SetMethod(method), method);
    return enumerator;
}

TEST(ProcessEnumerator, SnapshotMethodIsChosenAndTasksAloneAreRefused) {
    CProcessEnumerator enumerator;
    EXPECT_EQ(enumerator.GetAvailableMethods(),
              CProcessEnumerator::kMethodPsapi | CProcessEnumerator::kMethodToolHelp);
    EXPECT_EQ(enumerator.GetMethod(), CProcessEnumerator::kMethodToolHelp);
    // The 16-bit task method alone is refused and the current method stays. Combined with the
    // snapshot method, only the snapshot method is in force.
    EXPECT_EQ(enumerator.SetMethod(CProcessEnumerator::kMethodTasks16), CProcessEnumerator::kMethodToolHelp);
    EXPECT_EQ(enumerator.SetMethod(CProcessEnumerator::kMethodToolHelp | CProcessEnumerator::kMethodTasks16),
              CProcessEnumerator::kMethodToolHelp);
    EXPECT_EQ(enumerator.SetMethod(CProcessEnumerator::kMethodPsapi), CProcessEnumerator::kMethodPsapi);
}

TEST(ProcessEnumerator, BothMethodsFindAStartedChild) {
    SpawnedChild child("/bin/sleep", {"sleep", "30"});
    ASSERT_NE(child.pid(), 0);
    auto snapshot = enumeratorWithMethod(CProcessEnumerator::kMethodToolHelp);
    auto perProcess = enumeratorWithMethod(CProcessEnumerator::kMethodPsapi);
    // The two methods name the same process differently: the snapshot gives the short command
    // name, the per-process method the full path of the executable.
    EXPECT_EQ(nameInWalk(snapshot, child.pid()), "sleep");
    EXPECT_EQ(nameInWalk(perProcess, child.pid()), realPath("/bin/sleep"));
}

TEST(ProcessEnumerator, AProcessWithoutExecutableIsNamedForTheError) {
    // A zombie has exited but has not been waited for, so it is still listed. Its executable can
    // no longer be read, yet its short name remains.
    SpawnedChild zombie = SpawnedChild::zombie();
    ASSERT_NE(zombie.pid(), 0);
    auto perProcess = enumeratorWithMethod(CProcessEnumerator::kMethodPsapi);
    auto snapshot = enumeratorWithMethod(CProcessEnumerator::kMethodToolHelp);
    EXPECT_EQ(nameInWalk(perProcess, zombie.pid()), "N/A (error)");
    EXPECT_EQ(nameInWalk(snapshot, zombie.pid()), "true");
}

TEST(ProcessEnumerator, ALongExecutablePathIsCutToTheNameBuffer) {
    testing_support::TempFolder folder;
    std::string path = folder.path();
    // Each round adds 41 characters until the path has at least 300, more than the name buffer
    // holds, while each folder name stays short enough for the file system.
    while (path.size() < 300)
        path += "/" + std::string(40, 'd');
    std::filesystem::create_directories(path);
    path += "/sleep";
    std::filesystem::copy_file(realPath("/bin/sleep"), path);

    SpawnedChild child(path, {"sleep", "30"});
    ASSERT_NE(child.pid(), 0);
    auto perProcess = enumeratorWithMethod(CProcessEnumerator::kMethodPsapi);
    EXPECT_EQ(nameInWalk(perProcess, child.pid()), path.substr(0, CProcessEntry::kNameSize - 1));
}

TEST(ProcessEnumerator, EntryNamesAreBoundToTheirBuffer) {
    // The lengths lie around the limit: 255 just fits beside the terminating zero, while 256 and
    // 300 are both cut to 255.
    for (std::size_t length : {0u, 255u, 256u, 300u}) {
        CProcessEntry entry;
        entry.SetName(std::string(length, 'x'));
        EXPECT_EQ(std::strlen(entry.GetName()), std::min<std::size_t>(length, 255)) << length;
    }
}

TEST(ProcessEnumerator, ModuleWalkStartsWithTheExecutableAndEnds) {
    CProcessEnumerator enumerator;
    CProcessEntry entry;
    const auto self = static_cast<DWORD>(::getpid());
    ASSERT_TRUE(enumerator.GetFirstModule(self, &entry));
    EXPECT_EQ(std::string(entry.GetName()), realPath("/proc/self/exe"));
    EXPECT_NE(entry.id, 0u);
    int count = 1;
    while (enumerator.GetNextModule(self, &entry))
        ++count;
    EXPECT_GT(count, 1); // the C library at least
    // A finished walk stays finished; another call does not start it again.
    EXPECT_FALSE(enumerator.GetNextModule(self, &entry));
}

TEST(ProcessEnumerator, WalksEndAndAGoneProcessHasNoModules) {
    CProcessEnumerator enumerator;
    CProcessEntry entry;
    EXPECT_FALSE(enumerator.GetNextProcess(&entry)); // no walk started
    ASSERT_TRUE(enumerator.GetFirstProcess(&entry));
    // The body is empty because the loop only brings the walk to its end.
    while (enumerator.GetNextProcess(&entry)) {
    }
    EXPECT_FALSE(enumerator.GetNextProcess(&entry));
    SpawnedChild zombie = SpawnedChild::zombie();
    ASSERT_NE(zombie.pid(), 0);
    // A zombie has given up its memory, so there are no modules to list although the process still
    // exists.
    EXPECT_FALSE(enumerator.GetFirstModule(static_cast<DWORD>(zombie.pid()), &entry));
}

} // namespace
