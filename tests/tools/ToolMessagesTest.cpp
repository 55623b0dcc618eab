// The console tools given what they cannot use: each ends with its code and
// says in words what it was given and what is wrong with it.

#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"
#include "tests/tools/ToolTestSupport.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testing::HasSubstr;
using testing_support::ChildProcess;
using testing_support::helperProgram;

constexpr const char* kFolderText = "The path is a folder, not a regular file.";

// Adds the FIFO's writer to the shared folders; as a member of the derived type it is destroyed
// before they are.
struct ToolFolders : testing_support::ToolFolders {
    // The writing end of a FIFO, held open so that a reader never meets its end.
    platform::UniqueFd endlessWriter;
};

// One row of the table. The commands and texts are functions, not strings, because the paths in
// them exist only once the fixture has made its folders.
struct ToolRun {
    const char* name;
    void (*prepare)(ToolFolders& folders);
    std::vector<std::string> (*command)(const ToolFolders& folders);
    int exitCode;
    // What the error output holds, each whole.
    std::vector<std::string> (*told)(const ToolFolders& folders);
};

void nothing(ToolFolders&) {}

void logIsAFolder(ToolFolders& folders) {
    std::filesystem::create_directory(folders.log());
}

// More bytes than a block holds, and never an end.
void endlessBlock(ToolFolders& folders) {
    ASSERT_EQ(mkfifo(folders.settingsBlock().c_str(), 0600), 0);
    // Opened for reading and writing, since on Linux opening a FIFO for writing alone waits for a
    // reader. O_CLOEXEC keeps this descriptor out of the tool that is started later.
    folders.endlessWriter = platform::UniqueFd(::open(folders.settingsBlock().c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(folders.endlessWriter);
    // 2048 bytes are twice the 1024 of a block and fit in the pipe's buffer, so the write returns
    // although nothing reads yet.
    const std::string bytes(2048, '\0');
    ASSERT_EQ(::write(folders.endlessWriter.get(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
}

// Shared by the four rows that differ only in what prepare puts at the settings block's path.
std::vector<std::string> settingsBlockFields(const ToolFolders& folders) {
    return {helperProgram("settings-block-fields"), folders.settingsBlock()};
}

// For "b.reg" given to corvantis-registry the first line reads: corvantis-registry: unknown
// argument "b.reg". The usage follows on the next line and brings the final newline itself.
std::string unknownArgument(const std::string& tool, const std::string& argument, const std::string& usage) {
    return tool + ": unknown argument \"" + argument + "\"\nusage: " + usage;
}

// In these rows 2 goes with a refused argument and a usage line, 1 with a file that cannot be
// used. The expected texts end with their newline, so words added at the end of a message make its
// row fail.
const ToolRun kToolRuns[] = {
    {"GrannetWithoutWindir", nothing,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         // The fixture's WindowsTree sets windir in this process and a child would inherit it, so
         // env removes it for this one tool.
         return {"/usr/bin/env", "-u", "windir", helperProgram("Grannet"), folders.install.argument()};
     },
     10,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         return {"Grannet: " + folders.install.drivers() +
                 " cannot be added to the source list: The environment is incorrect.\n"};
     }},
    // The steps run all the same.
    {"MaplundWithAFolderForItsLog", logIsAFolder,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         return {helperProgram("Maplund"), folders.install.argument()};
     },
     0,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         return {"Maplund: the log " + folders.install.folder() +
                 "installLog.txt cannot be opened: " + kFolderText + "\n"};
     }},
    {"RegistryImportOfAFolder", nothing,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         return {helperProgram("corvantis-registry"), "import", folders.work.path()};
     },
     1,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         return {"corvantis-registry: " + folders.work.path() + ": cannot read " + folders.work.path() +
                 ": " + kFolderText + "\n"};
     }},
    {"RegistryWithAnUnknownCommand", nothing,
     [](const ToolFolders&) -> std::vector<std::string> {
         return {helperProgram("corvantis-registry"), "export", "x.reg"};
     },
     2,
     [](const ToolFolders&) -> std::vector<std::string> {
         return {unknownArgument("corvantis-registry", "export", "corvantis-registry import FILE.reg\n")};
     }},
    {"RegistryWithAnArgumentPastItsFile", nothing,
     [](const ToolFolders&) -> std::vector<std::string> {
         // Neither file is made; the row expects the surplus argument to be reported, not a
         // missing a.reg.
         return {helperProgram("corvantis-registry"), "import", "a.reg", "b.reg"};
     },
     2,
     [](const ToolFolders&) -> std::vector<std::string> {
         return {unknownArgument("corvantis-registry", "b.reg", "corvantis-registry import FILE.reg\n")};
     }},
    {"SettingsBlockFieldsWithAnOption", nothing,
     [](const ToolFolders&) -> std::vector<std::string> {
         return {helperProgram("settings-block-fields"), "--version"};
     },
     2,
     [](const ToolFolders&) -> std::vector<std::string> {
         return {unknownArgument("settings-block-fields", "--version", "settings-block-fields FILE\n")};
     }},
    {"SettingsBlockFieldsWithAMissingFile", nothing, settingsBlockFields, 1,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         return {"settings-block-fields: " + folders.settingsBlock() +
                 " cannot be opened: The system cannot find the file specified.\n"};
     }},
    {"SettingsBlockFieldsOnAFolder",
     [](ToolFolders& folders) { std::filesystem::create_directory(folders.settingsBlock()); },
     settingsBlockFields, 1,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         return {"settings-block-fields: " + folders.settingsBlock() + " cannot be read: " + kFolderText +
                 "\n"};
     }},
    // Refused at once: no writer ever comes.
    {"SettingsBlockFieldsOnAFifoWithoutAWriter",
     [](ToolFolders& folders) { ASSERT_EQ(mkfifo(folders.settingsBlock().c_str(), 0600), 0); },
     settingsBlockFields, 1,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         return {"settings-block-fields: " + folders.settingsBlock() + " is no 1024-byte settings block\n"};
     }},
    // Refused by its size, which a read of the whole would never reach.
    {"SettingsBlockFieldsOnAnEndlessFile", endlessBlock, settingsBlockFields, 1,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         return {"settings-block-fields: " + folders.settingsBlock() + " is no 1024-byte settings block\n"};
     }},
};

// GoogleTest finds this by the argument's type; without it a failing row would be shown as the raw
// bytes of its pointers.
void PrintTo(const ToolRun& run, std::ostream* out) {
    *out << run.name;
}

class ToolGivenWhatItCannotUse : public testing::TestWithParam<ToolRun> {
protected:
    ToolFolders folders;
};

TEST_P(ToolGivenWhatItCannotUse, SaysWhatIsWrongInWordsAndEndsWithItsCode) {
    const ToolRun& run = GetParam();
    run.prepare(folders);
    // An ASSERT inside prepare only leaves prepare, so its failure has to be looked for before the
    // tool is started.
    if (HasFatalFailure())
        return;
    // No key holds a tool up; what it prints on its standard output is not asked about.
    std::vector<std::string> arguments = {"-c", "exec \"$@\" </dev/null >/dev/null", "sh"};
    // These follow the word "sh", which becomes $0, and reach "$@" as separate words, whatever
    // spaces they hold. The exec replaces the shell, so the exit code and a kill concern the tool
    // itself.
    const std::vector<std::string> command = run.command(folders);
    arguments.insert(arguments.end(), command.begin(), command.end());
    ChildProcess tool("/bin/sh", arguments, testing_support::ErrorOutput::WithOutput);
    const std::optional<int> ended = tool.waitFor(testing_support::kPatience);
    // Killed before its output is collected, so that a tool that hangs is not left running and its
    // words still reach the failure message.
    if (!ended)
        tool.kill();
    const std::string told = tool.remainingOutput();
    ASSERT_TRUE(ended) << "the tool did not end: " << told;
    EXPECT_EQ(*ended, run.exitCode) << told;
    // Other lines on the error output do not fail the test.
    for (const std::string& text : run.told(folders))
        EXPECT_THAT(told, HasSubstr(text));
}

// The row's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tools, ToolGivenWhatItCannotUse, testing::ValuesIn(kToolRuns),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
