// Every session of one user meets the same sync program, whether its
// environment names the runtime folder (a desktop session) or not (a cron
// job, sudo -u, su, a service): without XDG_RUNTIME_DIR the programs take
// /run/user/<uid> where it is the user's own private folder, and
// /tmp/corvantis-<uid> only where there is none. The programs run as a user
// id of the test's own, whose folders the test makes as root and removes.

#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::ErrorOutput;
using testing_support::readFile;

constexpr const char* kSetpriv = "/usr/bin/setpriv";
constexpr const char* kUsersRuntimeRoot = "/run/user";
// What the log holds once a start has become the running program.
constexpr const char* kRunningProgramsStart = "Truncate: CTorvaSyncApp::InitInstance";
// Where the user ids of the tests begin; none of them has an account.
constexpr uid_t kFirstTestUser = 0x70000000;

std::string tmpFallback(uid_t uid) {
    return "/tmp/corvantis-" + std::to_string(uid);
}

std::string usersRuntime(uid_t uid) {
    return std::string(kUsersRuntimeRoot) + "/" + std::to_string(uid);
}

bool folderIsEmpty(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_empty(path, error) && !error;
}

// A user id that no account and no other test has: it holds the fallback
// folder, made first and so claimed, until the end. Nothing, with the reason,
// where none can be had here.
std::optional<uid_t> claimTestUser(std::string& whyNot) {
    if (geteuid() != 0) {
        whyNot = "only root can make another user's /run/user folder";
        return std::nullopt;
    }
    const uid_t first = kFirstTestUser + static_cast<uid_t>(getpid() % 0x100000);
    for (uid_t uid = first; uid < first + 64; ++uid) {
        if (getpwuid(uid) || std::filesystem::exists(usersRuntime(uid)))
            continue;
        if (mkdir(tmpFallback(uid).c_str(), 0700) != 0)
            continue;
        if (chown(tmpFallback(uid).c_str(), uid, uid) != 0) {
            whyNot = "the test's user cannot be given its folder: " + std::string(std::strerror(errno));
            rmdir(tmpFallback(uid).c_str());
            return std::nullopt;
        }
        return uid;
    }
    whyNot = "no free user id for the test";
    return std::nullopt;
}

class SessionsMeet : public testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        const std::optional<uid_t> claimed = claimTestUser(whyNot);
        if (!claimed)
            GTEST_SKIP() << whyNot;
        m_uid = *claimed;
        m_madeRuntimeRoot = mkdir(kUsersRuntimeRoot, 0755) == 0;
        if (!giveToTheUser(m_root.path()))
            GTEST_SKIP() << "the test's folder cannot be given to its user: " << std::strerror(errno);
        ChildProcess reach(kSetpriv, asTheUser({"/usr/bin/test", "-x", ZORELO_PROGRAM}));
        if (reach.waitFor(testing_support::kPatience) != 0)
            GTEST_SKIP() << "the test's user cannot reach " << ZORELO_PROGRAM;
        ChildProcess write(kSetpriv, asTheUser({"/usr/bin/test", "-w", m_root.path()}));
        if (write.waitFor(testing_support::kPatience) != 0)
            GTEST_SKIP() << "the test's user cannot reach " << m_root.path();
    }

    void TearDown() override {
        if (!m_uid)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(usersRuntime(*m_uid), ignored);
        std::filesystem::remove_all(tmpFallback(*m_uid), ignored);
        if (m_madeRuntimeRoot)
            rmdir(kUsersRuntimeRoot); // where another test's folder is in it, that test removes it
    }

    bool giveToTheUser(const std::string& path) const { return chown(path.c_str(), *m_uid, *m_uid) == 0; }

    // The user's /run/user folder as the case has it.
    void makeUsersRuntime(mode_t mode, bool usersOwn) const {
        ASSERT_EQ(mkdir(usersRuntime(*m_uid).c_str(), mode), 0) << std::strerror(errno);
        ASSERT_EQ(chmod(usersRuntime(*m_uid).c_str(), mode), 0);
        if (usersOwn) {
            ASSERT_TRUE(giveToTheUser(usersRuntime(*m_uid)));
        }
    }

    std::vector<std::string> asTheUser(const std::vector<std::string>& command) const {
        std::vector<std::string> arguments{"--reuid=" + std::to_string(*m_uid),
                                           "--regid=" + std::to_string(*m_uid), "--clear-groups"};
        arguments.insert(arguments.end(), command.begin(), command.end());
        return arguments;
    }

    // The sync program as the user starts it from a session: with the
    // runtime folder named, or with the variable unset.
    std::unique_ptr<ChildProcess> start(const std::optional<std::string>& runtime,
                                        std::vector<std::string> arguments = {}) const {
        std::vector<std::string> command{"/usr/bin/env"};
        if (runtime)
            command.push_back("XDG_RUNTIME_DIR=" + *runtime);
        else
            command.insert(command.end(), {"-u", "XDG_RUNTIME_DIR"});
        command.insert(command.end(), {"HOME=" + m_root.path(), "XDG_CONFIG_HOME=" + m_root.file("config"),
                                       "XDG_DATA_HOME=" + m_root.file("data"), "TMPDIR=" + m_root.file("tmp"),
                                       "QT_QPA_PLATFORM=offscreen", ZORELO_PROGRAM});
        command.insert(command.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(kSetpriv, asTheUser(command), ErrorOutput::WithOutput);
    }

    std::string log() const { return readFile(m_root.file("data/Corvantis/Zorelo.err")); }

    // Whether the program became the running one before it ended or the patience ran out.
    [[nodiscard]] bool runs(ChildProcess& program) const {
        const auto deadline = std::chrono::steady_clock::now() + testing_support::kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (log().find(kRunningProgramsStart) != std::string::npos)
                return true;
            if (program.waitFor(0ms))
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    void makeTheUsersFolders() const {
        for (const char* folder : {"config", "data", "tmp"}) {
            ASSERT_EQ(mkdir(m_root.file(folder).c_str(), 0700), 0);
            ASSERT_TRUE(giveToTheUser(m_root.file(folder)));
        }
    }

    std::optional<uid_t> m_uid;
    bool m_madeRuntimeRoot = false;
    testing_support::TempFolder m_root;
};

// The desktop session's program, started with the variable, is the one that
// a start and a stop request without it meet.
TEST_F(SessionsMeet, StartsWithAndWithoutTheRuntimeVariableMeetOneProgram) {
    makeTheUsersFolders();
    makeUsersRuntime(0700, true);
    const std::unique_ptr<ChildProcess> desktop = start(usersRuntime(*m_uid));
    ASSERT_TRUE(runs(*desktop)) << log();

    const std::unique_ptr<ChildProcess> cron = start(std::nullopt);
    const std::optional<int> cronEnded = cron->waitFor(testing_support::kPatience);
    EXPECT_EQ(cronEnded, 0) << "a second program ran beside the first:\n" << log();
    if (!cronEnded)
        cron->kill();
    EXPECT_FALSE(desktop->waitFor(0ms)) << log();
    EXPECT_TRUE(folderIsEmpty(tmpFallback(*m_uid)));

    const std::unique_ptr<ChildProcess> stop = start(std::nullopt, {"/t"});
    EXPECT_EQ(stop->waitFor(testing_support::kPatience), 0) << stop->remainingOutput() << log();
    EXPECT_EQ(desktop->waitFor(testing_support::kPatience), 0) << log();
    EXPECT_NE(log().find("Service stop requested"), std::string::npos) << log();
}

// Where /run/user/<uid> is missing, or is not the user's own private folder,
// the programs meet in /tmp/corvantis-<uid> and leave /run/user/<uid> alone.
TEST_F(SessionsMeet, WithoutAPrivateUsersRuntimeFolderTheProgramsMeetInTmp) {
    const struct {
        const char* name;
        std::optional<mode_t> mode; // nothing: there is no folder
        bool usersOwn;
    } cases[] = {
        {"missing", std::nullopt, false},
        {"open to others", 0755, true},
        {"root's", 0700, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_root.file("data"));
        std::filesystem::remove_all(m_root.file("config"));
        std::filesystem::remove_all(m_root.file("tmp"));
        makeTheUsersFolders();
        if (c.mode)
            makeUsersRuntime(*c.mode, c.usersOwn);
        const std::unique_ptr<ChildProcess> cron = start(std::nullopt);
        ASSERT_TRUE(runs(*cron)) << log();
        EXPECT_FALSE(folderIsEmpty(tmpFallback(*m_uid)));
        EXPECT_FALSE(std::filesystem::exists(usersRuntime(*m_uid) + "/corvantis"));

        const std::unique_ptr<ChildProcess> stop = start(std::nullopt, {"/t"});
        EXPECT_EQ(stop->waitFor(testing_support::kPatience), 0) << stop->remainingOutput() << log();
        EXPECT_EQ(cron->waitFor(testing_support::kPatience), 0) << log();
        std::filesystem::remove_all(usersRuntime(*m_uid));
        for (const auto& entry : std::filesystem::directory_iterator(tmpFallback(*m_uid)))
            std::filesystem::remove_all(entry.path());
    }
}

} // namespace
