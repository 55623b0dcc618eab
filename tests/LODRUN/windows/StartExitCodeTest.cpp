// The journey program started as a process, offscreen: a start that fails
// ends with exit code 1, whatever stopped it, and says why on its error
// output; the boxes also go to its log.

#include "LODRUN/document/SerialKeyName.h"
#include "Varlok/CRegKey.h"
#include "platform/registry/Registry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using testing::HasSubstr;

// Sets variables in the test's own process; the programs it starts inherit them.
class StartExitCode : public testing::Test {
protected:
    StartExitCode() {
        // A runtime folder is expected to be open to its owner alone.
        std::filesystem::permissions(m_runtime.path(), std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", m_runtime.path().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ~StartExitCode() override { platform::registry::closeAllConnections(); }

    testing_support::TempFolder m_runtime;
};

// Each case gets a fresh root with its own "config" and "data" folders, then prepare() adds the
// one obstacle that the start should meet.
TEST_F(StartExitCode, AFailedStartEndsWithOne) {
    struct Case {
        const char* name;
        std::function<void(const testing_support::TempFolder& root)> prepare;
        const char* logged; // in the program's log; nothing when it has none
        const char* told;   // on its error output
    };
    // Writes to the registry of the current case, so it must run after XDG_CONFIG_HOME is set.
    // Closing the connections leaves nothing of this process open on the registry when the program
    // reads it.
    const auto nameInstallation = [](const std::string& root) {
        EXPECT_EQ(
            CRegKey::SetValue(HKEY_LOCAL_MACHINE, kLodrunKey, (root + "/Lodrun/Lodrun").c_str(), nullptr), 0);
        platform::registry::closeAllConnections();
    };
    const Case cases[] = {
        {"no registry key", [](const auto&) {}, "Message box: failed open LODRUN registry",
         "failed open LODRUN registry"},
        {"no installation folder", [&](const auto& root) { nameInstallation(root.file("moved")); },
         "Message box: The journey program's installation folder was not found",
         "The journey program's installation folder was not found"},
        {"the log's folder cannot be made",
         [](const auto& root) {
             // "taken" is a file, so no folder can be made below it. The next round of the loop
             // sets XDG_DATA_HOME anew.
             testing_support::writeFile(root.file("taken"), "");
             setenv("XDG_DATA_HOME", root.file("taken/data").c_str(), 1);
         },
         nullptr, "the journey program cannot start without its log"},
        {"a file in place of UserData",
         [&](const auto& root) {
             // The "Lodrun" folder is made here, unlike in the "moved" case, so the start gets
             // past the installation check and on to UserData.
             nameInstallation(root.path());
             std::filesystem::create_directories(root.file("Lodrun"));
             testing_support::writeFile(root.file("UserData"), "");
         },
         "mdb doesn't exist or is not writeable", "mdb doesn't exist or is not writeable: <"},
        {"the log is a link",
         [](const auto& root) {
             // The link takes the log's own name, so the start ends before it has a log, and the
             // case expects words on the error output only.
             EXPECT_EQ(symlink("/dev/full", root.file("data/lodrun_applog.txt").c_str()), 0);
         },
         nullptr, "the journey program cannot start without its log"},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder root;
        for (const char* folder : {"config", "data"})
            std::filesystem::create_directories(root.file(folder));
        setenv("XDG_CONFIG_HOME", root.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", root.file("data").c_str(), 1);
        c.prepare(root);
        testing_support::ChildProcess program(LODRUN_PROGRAM, {}, testing_support::ErrorOutput::WithOutput);
        // Reads the output to its end before waiting for the exit code, so the program cannot get
        // stuck on a full pipe.
        EXPECT_THAT(program.remainingOutput(), HasSubstr(c.told)) << c.name;
        EXPECT_EQ(program.wait(), 1) << c.name;
        if (c.logged) {
            EXPECT_THAT(testing_support::readFile(root.file("data/lodrun_applog.txt")), HasSubstr(c.logged))
                << c.name;
        }
        // The next case has another registry folder, so no connection to this one may be carried
        // over.
        platform::registry::closeAllConnections();
    }
}

} // namespace
