// The windowed programs started as processes, offscreen, where their log
// cannot be made: each ends at once, and its error output names the log and
// the system's reason. A data folder that is the user's own but open to
// others is made private, and the program goes on.

#include "Varlok/CRegKey.h"
#include "platform/registry/Registry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileMode.h"
#include "tests/support/OwnMount.h"
#include "tests/support/Patience.h"
#include "tests/support/Stranger.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using testing_support::kStranger;
using testing_support::modeOf;

namespace {

using testing::HasSubstr;
using testing_support::ChildProcess;
using testing_support::ErrorOutput;

struct Program {
    const char* path;
    const char* log; // under the data folder
};

const Program kPrograms[] = {
    {ZORELO_PROGRAM, "Corvantis/Zorelo.err"},
    {QUORLAN_PROGRAM, "Corvantis/quorlan_applog.txt"},
    {LODRUN_PROGRAM, "lodrun_applog.txt"},
};

class ProgramLog : public testing::Test {
protected:
    ProgramLog() {
        for (const char* folder : {"config", "data/Corvantis", "run"}) {
            std::filesystem::create_directories(root.file(folder));
            std::filesystem::permissions(root.file(folder), std::filesystem::perms::owner_all);
        }
        setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", root.file("run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }

    // Runs the program to its end; its exit code, or nothing when it did not
    // end within the patience (it is killed then), and what it said.
    static std::pair<std::optional<int>, std::string> run(ChildProcess& program) {
        std::optional<int> ended = program.waitFor(testing_support::kPatience);
        if (!ended)
            program.kill();
        return {ended, program.remainingOutput()};
    }

    std::string logOf(const Program& program) const { return root.file("data/") + program.log; }
    std::string suiteFolder() const { return root.file("data/Corvantis"); }

    testing_support::TempFolder root;
};

// The programs whose log is in the suite's data folder, each as a start
// that goes on to make its log and end by itself.
struct SuiteFolderProgram {
    const char* path;
    std::vector<std::string> arguments;
    const char* log;
    int exitCode; // once the log is made
};

const SuiteFolderProgram kSuiteFolderPrograms[] = {
    // A stop request where none runs.
    {ZORELO_PROGRAM, {"/t"}, "Zorelo.err", 0},
    // Without its configuration it ends once its log is made.
    {QUORLAN_PROGRAM, {}, "quorlan_applog.txt", 1},
};

TEST_F(ProgramLog, APipeInPlaceOfTheLogEndsEachProgramAtOnceWithItsReason) {
    for (const Program& program : kPrograms) {
        const std::string log = logOf(program);
        ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
        ChildProcess started(program.path, {}, ErrorOutput::WithOutput);
        const auto [ended, told] = run(started);
        EXPECT_EQ(ended, 1) << program.path;
        EXPECT_THAT(told, HasSubstr("<" + log + ">\nThe path is a FIFO, not a regular file."))
            << program.path;
        std::filesystem::remove(log);
    }
}

TEST_F(ProgramLog, AFullDiskIsToldByEachProgramWithTheLogAndTheCause) {
    for (const Program& program : kPrograms) {
        const std::string log = logOf(program);
        if (const std::optional<std::string> whyNot =
                testing_support::whyNoOwnMount(std::filesystem::path(log).parent_path()))
            GTEST_SKIP() << *whyNot;
        // The log's folder becomes a full file system of the program's own.
        ChildProcess started(testing_support::kUnshare,
                             {"-Urm", "sh", "-c",
                              "mount -t tmpfs -o size=4k,mode=700 tmpfs \"$1\" && "
                              "head -c 4096 /dev/zero >\"$1/filler\" 2>/dev/null; exec \"$2\"",
                              "sh", std::filesystem::path(log).parent_path(), program.path},
                             ErrorOutput::WithOutput);
        const auto [ended, told] = run(started);
        EXPECT_EQ(ended, 1) << program.path << told;
        EXPECT_THAT(told, HasSubstr("<" + log + ">\nThere is not enough space on the disk.")) << program.path;
    }
}

// Under a file-size limit of 0 the first write past it is the settings
// program's instance event, else the log's; under 8 it is the registry
// store's. Each program ends saying what it could not do and why, never
// killed by the limit's signal.
TEST_F(ProgramLog, EachProgramUnderAFileSizeLimitTellsWhatFailedAndWhyAndEnds) {
    const std::string tooLarge = "The file size exceeds the limit allowed and cannot be saved.";
    const struct {
        int limit;
        const char* program;
        std::vector<std::string> told;
    } cases[] = {
        {0, ZORELO_PROGRAM, {"cannot start without its log", tooLarge}},
        {0, QUORLAN_PROGRAM, {root.file("run/corvantis/event.TorvaIISettingsProgram") + "\n\n" + tooLarge}},
        {0, LODRUN_PROGRAM, {"cannot start without its log", tooLarge}},
        {8, ZORELO_PROGRAM, {"cannot open the registry: " + tooLarge}},
        {8,
         QUORLAN_PROGRAM,
         {"The program's configuration could not be read. Please reinstall the program.\n"
          "HKEY_LOCAL_MACHINE\\Software\\Corvantis\\Quorlan: " +
              tooLarge,
          "the configuration cannot be read: HKEY_LOCAL_MACHINE\\Software\\Corvantis\\Quorlan: " + tooLarge}},
        {8,
         LODRUN_PROGRAM,
         {"failed open LODRUN registry\n",
          "failed open LODRUN registry: HKEY_LOCAL_MACHINE\\Software\\Corvantis\\Lodrun: " + tooLarge}},
    };
    for (const auto& [limit, program, told] : cases) {
        // An object's file made before would not be written again.
        std::filesystem::remove_all(root.file("run/corvantis"));
        ChildProcess started("/bin/sh",
                             {"-c", "ulimit -f " + std::to_string(limit) + " && exec \"$0\"", program},
                             ErrorOutput::WithOutput);
        const auto [ended, said] = run(started);
        EXPECT_EQ(ended, 1) << limit << " " << program << said;
        for (const std::string& text : told)
            EXPECT_THAT(said, HasSubstr(text)) << limit << " " << program;
    }
}

// Made by a mkdir, a copy or a restore: the user's own, but open to others,
// or closed to the user's writes as well.
TEST_F(ProgramLog, ADataFolderOfTheUsersOwnOpenToOthersIsMadePrivateAndTheProgramGoesOn) {
    for (const unsigned mode : {0755u, 0555u}) {
        for (const SuiteFolderProgram& program : kSuiteFolderPrograms) {
            const std::string log = suiteFolder() + "/" + program.log;
            std::filesystem::remove(log);
            ASSERT_EQ(chmod(suiteFolder().c_str(), mode), 0);
            ChildProcess started(program.path, program.arguments, ErrorOutput::WithOutput);
            const auto [ended, told] = run(started);
            EXPECT_EQ(ended, program.exitCode) << std::oct << mode << " " << program.path << told;
            EXPECT_THAT(told, testing::Not(HasSubstr("cannot start without its log")))
                << std::oct << mode << " " << program.path;
            EXPECT_EQ(modeOf(suiteFolder()), 0700u) << std::oct << mode << " " << program.path;
            EXPECT_TRUE(std::filesystem::is_regular_file(log)) << std::oct << mode << " " << program.path;
        }
    }
}

constexpr uid_t kOrdinaryUser = 65534;
constexpr const char* kSetpriv = "/usr/bin/setpriv";

// The start of a command that runs what follows as an ordinary user who owns
// everything under the folder: empty where the test runs as one already;
// nothing, with the reason, where root cannot be given up here.
std::optional<std::vector<std::string>> asOrdinaryUser(const std::string& folder, std::string& whyNot) {
    if (geteuid() != 0)
        return std::vector<std::string>{};
    std::vector<std::string> prefix{kSetpriv, "--reuid=" + std::to_string(kOrdinaryUser),
                                    "--regid=" + std::to_string(kOrdinaryUser), "--clear-groups"};
    ChildProcess drop(kSetpriv, {prefix[1], prefix[2], prefix[3], "/bin/true"}, ErrorOutput::WithOutput);
    const std::string said = drop.remainingOutput();
    if (drop.waitFor(testing_support::kPatience) != 0) {
        whyNot = "root cannot be given up here: " + said;
        return std::nullopt;
    }
    // A build inside a folder closed to others, as a private temporary folder is.
    for (const SuiteFolderProgram& program : kSuiteFolderPrograms) {
        ChildProcess reach(kSetpriv, {prefix[1], prefix[2], prefix[3], "/usr/bin/test", "-x", program.path});
        if (reach.waitFor(testing_support::kPatience) != 0) {
            whyNot = std::string("an ordinary user cannot reach ") + program.path;
            return std::nullopt;
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryUser) != 0) {
            whyNot = "the test's folders cannot be given to an ordinary user: " +
                     std::string(std::strerror(errno));
            return std::nullopt;
        }
    if (chown(folder.c_str(), kOrdinaryUser, kOrdinaryUser) != 0) {
        whyNot =
            "the test's folder cannot be given to an ordinary user: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    // A TMPDIR closed to others, as root's below /root is.
    ChildProcess reach(kSetpriv, {prefix[1], prefix[2], prefix[3], "/usr/bin/test", "-w", folder});
    if (reach.waitFor(testing_support::kPatience) != 0) {
        whyNot = "an ordinary user cannot reach the test's folder " + folder +
                 ": TMPDIR or a folder above it is closed to others";
        return std::nullopt;
    }
    return prefix;
}

// The owner may change the mode of a folder it cannot read or search; root
// always can, which would hide a refusal, so the programs run as an
// ordinary user.
TEST_F(ProgramLog, ADataFolderClosedToItsOwnerIsMadePrivateAndTheProgramGoesOn) {
    std::string whyNot;
    const std::optional<std::vector<std::string>> user = asOrdinaryUser(root.path(), whyNot);
    if (!user)
        GTEST_SKIP() << whyNot;
    for (const unsigned mode : {0300u, 0000u}) {
        for (const SuiteFolderProgram& program : kSuiteFolderPrograms) {
            const std::string log = suiteFolder() + "/" + program.log;
            std::filesystem::remove(log);
            ASSERT_EQ(chmod(suiteFolder().c_str(), mode), 0);
            std::vector<std::string> command = *user;
            command.push_back(program.path);
            command.insert(command.end(), program.arguments.begin(), program.arguments.end());
            ChildProcess started(command.front(), {command.begin() + 1, command.end()},
                                 ErrorOutput::WithOutput);
            const auto [ended, told] = run(started);
            EXPECT_EQ(ended, program.exitCode) << std::oct << mode << " " << program.path << told;
            EXPECT_EQ(modeOf(suiteFolder()), 0700u) << std::oct << mode << " " << program.path;
            EXPECT_TRUE(std::filesystem::is_regular_file(log)) << std::oct << mode << " " << program.path;
        }
    }
}

// A new account, whose data folder was never made: the journey program keeps
// its log right in it.
TEST_F(ProgramLog, TheJourneyProgramStartsWhereTheDataFolderDoesNotExistYet) {
    const std::string dataHome = root.file("new/.local/share");
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    ChildProcess started(LODRUN_PROGRAM, {}, ErrorOutput::WithOutput);
    const auto [ended, told] = run(started);
    EXPECT_THAT(told, testing::Not(HasSubstr("cannot start without its log"))) << told;
    EXPECT_EQ(modeOf(dataHome), 0700u);
    EXPECT_TRUE(std::filesystem::is_regular_file(dataHome + "/lodrun_applog.txt")) << told;
}

// A data folder that the program cannot make its own, as a test has it.
struct UnusableFolder {
    const char* name;
    // Readies the folder; why that cannot be had here, where it cannot.
    std::optional<std::string> (*readyOrWhyNot)(const std::string& folder);
    // The program's argv.
    std::vector<std::string> (*command)(const std::string& folder, const SuiteFolderProgram& program);
    const char* reason;
};

std::vector<std::string> asItIs(const std::string&, const SuiteFolderProgram& program) {
    std::vector<std::string> command{program.path};
    command.insert(command.end(), program.arguments.begin(), program.arguments.end());
    return command;
}

const UnusableFolder kUnusableFolders[] = {
    {"AnotherUsers",
     [](const std::string& folder) -> std::optional<std::string> {
         if (getpwuid(kStranger) != nullptr)
             return "the user id " + std::to_string(kStranger) + " names a user here";
         if (chown(folder.c_str(), kStranger, kStranger) != 0)
             return std::string("a folder of another user needs the right to give one away: ") +
                    std::strerror(errno);
         return std::nullopt;
     },
     asItIs, "the folder belongs to user 54321, not to you, and has mode 0755"},
    // The user's own, on a file system that is mounted read-only.
    {"ReadOnly", testing_support::whyNoOwnMount,
     [](const std::string& folder, const SuiteFolderProgram& program) {
         std::vector<std::string> command = {
             testing_support::kUnshare,
             "-Urm",
             "sh",
             "-c",
             "mount -t tmpfs -o ro,mode=755 tmpfs \"$1\" && shift && exec \"$@\"",
             "sh",
             folder};
         const std::vector<std::string> started = asItIs(folder, program);
         command.insert(command.end(), started.begin(), started.end());
         return command;
     },
     "the folder has mode 0755 and cannot be made private: Access is denied."},
};

void PrintTo(const UnusableFolder& folder, std::ostream* out) {
    *out << folder.name;
}

class UnusableDataFolder : public ProgramLog, public testing::WithParamInterface<UnusableFolder> {};

// What the program cannot make its own is left as it is, and the user hears
// whose it is and how it is open, in the box and on the error output.
TEST_P(UnusableDataFolder, ADataFolderOfAnotherUserOrThatCannotBeChangedIsRefusedWithItsOwnerAndMode) {
    const UnusableFolder& folder = GetParam();
    ASSERT_EQ(chmod(suiteFolder().c_str(), 0755), 0);
    if (const std::optional<std::string> whyNot = folder.readyOrWhyNot(suiteFolder()))
        GTEST_SKIP() << *whyNot;
    for (const SuiteFolderProgram& program : kSuiteFolderPrograms) {
        const std::vector<std::string> command = folder.command(suiteFolder(), program);
        ChildProcess started(command.front(), {command.begin() + 1, command.end()}, ErrorOutput::WithOutput);
        const auto [ended, told] = run(started);
        const std::string log = suiteFolder() + "/" + program.log;
        const std::string reason = folder.reason;
        EXPECT_EQ(ended, 1) << program.path << told;
        EXPECT_THAT(told, HasSubstr("cannot start without its log " + log + ":\n" + reason + "\n"))
            << program.path;
        if (program.path == std::string(ZORELO_PROGRAM)) {
            EXPECT_THAT(told, HasSubstr("Unable to create KT appdata folder " + suiteFolder() + "\n\n\t" +
                                        reason + "\n"));
        }
        EXPECT_EQ(modeOf(suiteFolder()), 0755u) << program.path;
        EXPECT_FALSE(std::filesystem::exists(log)) << program.path;
    }
}

INSTANTIATE_TEST_SUITE_P(ProgramLog, UnusableDataFolder, testing::ValuesIn(kUnusableFolders),
                         [](const auto& info) { return std::string(info.param.name); });

// The programs whose own key names their configuration, and what each says
// of it: its box, unchanged, with the key's cause on its second line, and
// before that cause in the log and on the error output, the start of that line.
struct KeyedProgram {
    const char* path;
    const char* key;
    const char* box;
    const char* causeFollows;
    const char* log; // under the data folder
};

const KeyedProgram kKeyedPrograms[] = {
    {QUORLAN_PROGRAM, "Quorlan",
     "The program's configuration could not be read. Please reinstall the program.\n",
     "CQuorlanApp::InitInstance: the configuration cannot be read: ", "Corvantis/quorlan_applog.txt"},
    {LODRUN_PROGRAM, "Lodrun", "failed open LODRUN registry\n",
     "GetUserMDBPath: failed open LODRUN registry: ", "lodrun_applog.txt"},
};

std::string storeFile(const std::string& configFolder) {
    return configFolder + "/Corvantis/HKEY_LOCAL_MACHINE.db";
}

TEST_F(ProgramLog, AProgramKeyThatCannotBeOpenedIsToldWithTheStoresCause) {
    const struct {
        const char* name;
        void (*prepare)(const std::string& configFolder);
        const char* cause; // after the key's name
    } stores[] = {
        {"a store that is no database",
         [](const std::string& config) {
             std::filesystem::create_directories(config + "/Corvantis");
             testing_support::writeFile(storeFile(config), std::string(4096, 'x'));
         },
         ": The configuration registry database is corrupt.\n"},
        {"before the sync program's first start", [](const std::string&) {},
         " does not exist: the sync program has not run yet on this account."},
        // The sync program has run, so something else took the key away.
        {"after the sync program's first start",
         [](const std::string&) {
             EXPECT_EQ(CRegKey::SetValue(HKEY_LOCAL_MACHINE, "Software\\Corvantis\\CorvantisSync Settings",
                                         "eng", "Lang"),
                       0);
             platform::registry::closeAllConnections();
         },
         " does not exist.\n"},
    };
    for (const auto& store : stores) {
        for (const KeyedProgram& program : kKeyedPrograms) {
            std::filesystem::remove_all(root.file("config/Corvantis"));
            store.prepare(root.file("config"));
            ChildProcess started(program.path, {}, ErrorOutput::WithOutput);
            const auto [ended, told] = run(started);
            const std::string keyCause =
                std::string("HKEY_LOCAL_MACHINE\\Software\\Corvantis\\") + program.key + store.cause;
            const std::string cause = program.causeFollows + keyCause;
            EXPECT_EQ(ended, 1) << store.name << " " << program.path << told;
            EXPECT_THAT(told, HasSubstr(program.box + keyCause)) << store.name << " " << program.path;
            EXPECT_THAT(told, HasSubstr(cause)) << store.name << " " << program.path;
            const std::string logged = cause.substr(0, cause.find_last_not_of('\n') + 1);
            EXPECT_THAT(testing_support::readFile(root.file("data/") + program.log), HasSubstr(logged))
                << store.name << " " << program.path;
        }
    }
}

// The folder where the suite's programs meet, when it is another user's or
// open to others: every program, the stop request and the stop tool refuse
// it with its owner and mode, and leave it as it is.
TEST_F(ProgramLog, ARuntimeFolderThatIsNotPrivateIsRefusedWithItsOwnerAndMode) {
    const std::string folder = root.file("run/corvantis");
    // The journey program gets as far as its instance with an installation.
    ASSERT_EQ(CRegKey::SetValue(HKEY_LOCAL_MACHINE, "Software\\Corvantis\\Lodrun",
                                root.file("install/Lodrun/Lodrun").c_str(), nullptr),
              0);
    platform::registry::closeAllConnections();
    std::filesystem::create_directories(root.file("install/Lodrun"));
    const struct {
        const char* name;
        uid_t owner;
        unsigned mode;
        const char* reason;
    } folders[] = {
        {"another user's", kStranger, 0777,
         "the folder belongs to user 54321, not to you, and has mode 0777"},
        {"open to others", getuid(), 0755, "the folder has mode 0755, which lets others in"},
    };
    const struct {
        const char* path;
        std::vector<std::string> arguments;
        // Between the folder and the reason.
        const char* between;
        int exitCode;
    } programs[] = {
        {ZORELO_PROGRAM, {}, "\n\n", 1},
        {ZORELO_PROGRAM, {"/t"}, "\n\n", 1},
        {QUORLAN_PROGRAM, {}, "\n\n", 1},
        {LODRUN_PROGRAM, {}, ": ", 1},
        // The stop tool always ends with 0.
        {HALVERN_PROGRAM, {}, ": ", 0},
    };
    for (const auto& made : folders) {
        std::filesystem::create_directories(folder);
        ASSERT_EQ(chmod(folder.c_str(), made.mode), 0);
        if (made.owner != getuid()) {
            if (getpwuid(made.owner) != nullptr)
                GTEST_SKIP() << "the user id " << made.owner << " names a user here";
            if (chown(folder.c_str(), made.owner, made.owner) != 0)
                GTEST_SKIP() << "a folder of another user needs the right to give one away: "
                             << std::strerror(errno);
        }
        for (const auto& program : programs) {
            ChildProcess started(program.path, program.arguments, ErrorOutput::WithOutput);
            const auto [ended, told] = run(started);
            const std::string name = std::string(made.name) + " " + program.path +
                                     (program.arguments.empty() ? "" : " " + program.arguments[0]);
            EXPECT_EQ(ended, program.exitCode) << name << told;
            EXPECT_THAT(told, HasSubstr(folder + program.between + made.reason + "\n")) << name;
            EXPECT_EQ(modeOf(folder), made.mode) << name;
        }
        std::filesystem::remove_all(folder);
    }
}

// Root may make its files in any folder, which would hide the refusal, so
// the program runs as an ordinary user.
TEST_F(ProgramLog, TheSettingsProgramToldNoInstanceEventNamesItsFileAndTheCause) {
    const std::string folder = root.file("run/corvantis");
    std::filesystem::create_directories(folder);
    std::string whyNot;
    const std::optional<std::vector<std::string>> user = asOrdinaryUser(root.path(), whyNot);
    if (!user)
        GTEST_SKIP() << whyNot;
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    std::vector<std::string> command = *user;
    command.push_back(QUORLAN_PROGRAM);
    ChildProcess started(command.front(), {command.begin() + 1, command.end()}, ErrorOutput::WithOutput);
    const auto [ended, told] = run(started);
    EXPECT_EQ(ended, 1) << told;
    const std::string event = folder + "/event.TorvaIISettingsProgram";
    EXPECT_THAT(told, HasSubstr("only once, so it does not start:\n\n" + event + "\n\nAccess is denied.\n"));
    EXPECT_THAT(testing_support::readFile(suiteFolder() + "/quorlan_applog.txt"),
                HasSubstr("only once, so it does not start:\r\n\r\n" + event + "\r\n\r\nAccess is denied."));
}

} // namespace
