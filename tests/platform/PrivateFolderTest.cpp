// The suite's data folder of the user's own but open to others is made
// private, also where the system call that changes a mode through a
// descriptor is refused, as an older kernel or a sandbox's call filter
// refuses one it does not know.

#include "platform/fs/Folders.h"
#include "tests/support/FileMode.h"
#include "tests/support/SeccompFilter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::modeOf;

namespace {

#ifdef SYS_fchmodat2
constexpr unsigned kFchmodat2 = SYS_fchmodat2;
#else
constexpr unsigned kFchmodat2 = 452;
#endif

// The child's exit code where it could have no call filter.
constexpr int kNoFilter = 77;

// Asks for the suite's data folder under the data home in a child whose
// fchmodat2 fails with the error; the child's exit code, 0 when the folder was had.
int suiteDataFolderWithout(const std::string& dataHome, int error) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const testing_support::FilteredCall refused[] = {{kFchmodat2, testing_support::refusal(error)}};
        if (testing_support::installFilter(refused) < 0)
            _exit(kNoFilter);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        std::string whyNot;
        const bool had = platform::suiteDataFolder(&whyNot).has_value();
        if (!had)
            std::fprintf(stderr, "%s\n", whyNot.c_str());
        _exit(had ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(PrivateFolder, AnOwnFolderIsMadePrivateWhereTheCallThatTakesADescriptorIsRefused) {
    testing_support::TempFolder data;
    const std::string folder = data.file("Corvantis");
    const struct {
        const char* name;
        int error;
    } refusals[] = {{"ENOSYS", ENOSYS}, {"EINVAL", EINVAL}, {"EPERM", EPERM}};
    for (const auto& refusal : refusals) {
        std::filesystem::create_directories(folder);
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        const int ended = suiteDataFolderWithout(data.path(), refusal.error);
        if (ended == kNoFilter)
            GTEST_SKIP() << "no seccomp filter here";
        EXPECT_EQ(ended, 0) << refusal.name;
        EXPECT_EQ(modeOf(folder), 0700u) << refusal.name;
    }
}

} // namespace
