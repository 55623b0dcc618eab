// The console tools where what they write cannot go in: under a file-size
// limit (ulimit -f, in KiB as bash counts) and with their output on a full
// disk. Each tells what it could not write with the cause on its error
// output, and none ends with 0 as if it had done its work, but for the stop
// tool, whose exit code is always 0.

#include "tests/support/ChildProcess.h"
#include "tests/support/Patience.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ToolTestSupport.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testing::HasSubstr;
using testing_support::ChildProcess;
using testing_support::helperProgram;
using testing_support::ToolFolders;

// The causes as the tools word them: the first when a file may grow no further under the limit,
// the second when the device has no room.
constexpr const char* kPastTheLimit = "The file size exceeds the limit allowed and cannot be saved.";
constexpr const char* kDiskFull = "There is not enough space on the disk.";
constexpr const char* kStoreKey = "HKEY_LOCAL_MACHINE\\Software\\Corvantis\\Test";

// The value goes between the quotes as it is, so it must hold no quote or backslash. A value of
// 8192 characters makes a file larger than the 8 KiB limit, which is possible because the test
// process itself has no limit.
void writeRegFile(const ToolFolders& folders, const std::string& value) {
    testing_support::writeFile(folders.regFile(), std::string("REGEDIT4\r\n\r\n[") + kStoreKey +
                                                      "]\r\n\"Value\"=\"" + value + "\"\r\n");
}

// As much as the limit of 8 KiB lets a file hold.
std::string full8KiB() {
    // 8 times 1024 is 8192 bytes, so not one more byte can be appended under that limit.
    return std::string(8192, 'x');
}

// File is a regular file in the test's folders, which the limit applies to. FullDisk is /dev/full,
// where each write fails for lack of space whatever the limit.
enum class Output { File, FullDisk };

// One tool under one condition. The members are functions because their paths exist only once a
// test has made its folders.
struct LimitedRun {
    const char* name;
    const char* limit; // ulimit -f
    Output output;
    // Runs in the test process before the limit is set, so it can write files of any size.
    void (*prepare)(const ToolFolders& folders);
    // The program first, then its arguments.
    std::vector<std::string> (*command)(const ToolFolders& folders);
    // The tool's own code; it must end by itself and not by a signal.
    int exitCode;
    // What the error output holds, each whole.
    std::vector<std::string> (*told)(const ToolFolders& folders);
};

// For runs that need no files beyond those ToolFolders sets up.
void nothing(const ToolFolders&) {}

std::vector<std::string> maplund(const ToolFolders& folders) {
    return {helperProgram("Maplund"), folders.install.argument()};
}
std::vector<std::string> grannet(const ToolFolders& folders) {
    return {helperProgram("Grannet"), folders.install.argument()};
}
std::vector<std::string> halvern(const ToolFolders&) {
    return {helperProgram("Halvern")};
}
std::vector<std::string> registryImport(const ToolFolders& folders) {
    return {helperProgram("corvantis-registry"), "import", folders.regFile()};
}
std::vector<std::string> registryShow(const ToolFolders&) {
    return {helperProgram("corvantis-registry"), "show", kStoreKey};
}

std::vector<std::string> settingsBlockFields(const ToolFolders& folders) {
    return {helperProgram("settings-block-fields"), folders.settingsBlock()};
}

// A block of zeros decodes, to fields that are all 0.
void settingsBlock(const ToolFolders& folders) {
    testing_support::writeFile(folders.settingsBlock(), std::string(1024, '\0'));
}

// The line that the tools share for a failed standard output, with the tool's name in front.
std::string outputUnwritten(const char* tool, const char* cause) {
    return std::string(tool) + ": the standard output cannot be written: " + cause + "\n";
}

// A value in the store, put there before the limit.
void storedValue(const ToolFolders& folders) {
    writeRegFile(folders, "before the limit");
    ChildProcess imported(helperProgram("corvantis-registry"), {"import", folders.regFile()});
    // A fatal failure here leaves only this function, so the test body has to ask for it
    // afterwards.
    ASSERT_EQ(imported.wait(), 0);
}

// A limit of "0" lets no regular file grow at all, "8" leaves room for short texts only, and
// "unlimited" goes with the full disk, so that just the output fails. Grannet ends with 223 when
// its own work fails and with 29 when only its output does; Maplund ends with 29 in each of its
// runs.
const LimitedRun kLimitedRuns[] = {
    {"MaplundWithoutRoom", "0", Output::File, nothing, maplund, 29,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         // The log and the standard output fail separately, and both have to be told.
         return {"Maplund: the log " + folders.log() + " cannot be written: " + kPastTheLimit + "\n",
                 outputUnwritten("Maplund", kPastTheLimit)};
     }},
    // Earlier runs filled the log up to the limit.
    {"MaplundWithAFullLog", "8", Output::File,
     [](const ToolFolders& folders) { testing_support::writeFile(folders.log(), full8KiB()); }, maplund, 29,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         // The output file starts empty and has room under 8 KiB, so only the log is expected to
         // fail.
         return {"Maplund: the log " + folders.log() + " cannot be written: " + kPastTheLimit + "\n"};
     }},
    {"MaplundOnAFullDisk", "unlimited", Output::FullDisk, nothing, maplund, 29,
     [](const ToolFolders&) -> std::vector<std::string> { return {outputUnwritten("Maplund", kDiskFull)}; }},
    {"GrannetWithoutRoom", "0", Output::File, nothing, grannet, 223,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         return {"Grannet: " + folders.install.drivers() +
                     " cannot be added to the source list: " + kPastTheLimit + "\n",
                 outputUnwritten("Grannet", kPastTheLimit)};
     }},
    {"GrannetWithAnInfPastTheLimit", "8", Output::File,
     [](const ToolFolders& folders) {
         // The INF is its usual text plus 8192 bytes, so a copy of it must cross the limit. It is
         // written here before the limit applies.
         testing_support::writeFile(folders.install.drivers() + "/ftdibus.inf",
                                    testing_support::InstallFolder::infText("ftdibus") + full8KiB());
     },
     grannet, 223,
     [](const ToolFolders& folders) -> std::vector<std::string> {
         return {"Grannet: " + folders.install.drivers() +
                 "/ftdibus.inf cannot be copied into the INF store: " + kPastTheLimit + "\n"};
     }},
    {"GrannetOnAFullDisk", "unlimited", Output::FullDisk, nothing, grannet, 29,
     [](const ToolFolders&) -> std::vector<std::string> { return {outputUnwritten("Grannet", kDiskFull)}; }},
    {"HalvernWithoutRoom", "0", Output::File, nothing, halvern, 0,
     [](const ToolFolders&) -> std::vector<std::string> {
         // Even a stop request that was not raised leaves the exit code at 0, so the error output
         // is the only sign of it.
         return {std::string("Halvern: the stop request cannot be raised: ") + kPastTheLimit + "\n",
                 outputUnwritten("Halvern", kPastTheLimit)};
     }},
    // The output is appended to a file that the limit lets grow no further.
    {"HalvernWithAFullOutputFile", "8", Output::File,
     [](const ToolFolders& folders) { testing_support::writeFile(folders.output(), full8KiB()); }, halvern, 0,
     [](const ToolFolders&) -> std::vector<std::string> {
         return {outputUnwritten("Halvern", kPastTheLimit)};
     }},
    {"HalvernOnAFullDisk", "unlimited", Output::FullDisk, nothing, halvern, 0,
     [](const ToolFolders&) -> std::vector<std::string> { return {outputUnwritten("Halvern", kDiskFull)}; }},
    {"RegistryImportWithoutRoom", "0", Output::File,
     [](const ToolFolders& folders) { writeRegFile(folders, "value"); }, registryImport, 1,
     [](const ToolFolders&) -> std::vector<std::string> {
         // Without room the store cannot even be opened, so the import stops before it reads a
         // value in.
         return {std::string("cannot open the registry: ") + kPastTheLimit + "\n"};
     }},
    {"RegistryImportPastTheLimit", "8", Output::File,
     [](const ToolFolders& folders) { writeRegFile(folders, full8KiB()); }, registryImport, 1,
     [](const ToolFolders&) -> std::vector<std::string> { return {std::string(kPastTheLimit) + "\n"}; }},
    {"RegistryShowWithoutRoom", "0", Output::File, storedValue, registryShow, 1,
     [](const ToolFolders&) -> std::vector<std::string> {
         return {std::string("corvantis-registry: ") + kStoreKey + ": " + kPastTheLimit + "\n"};
     }},
    {"RegistryShowUnderALimit", "8", Output::File, storedValue, registryShow, 1,
     [](const ToolFolders&) -> std::vector<std::string> {
         // The same message as without any room: the failure is tied to the key and not to the
         // output, although the output file could still take a short text.
         return {std::string("corvantis-registry: ") + kStoreKey + ": " + kPastTheLimit + "\n"};
     }},
    {"RegistryShowOnAFullDisk", "unlimited", Output::FullDisk, storedValue, registryShow, 1,
     [](const ToolFolders&) -> std::vector<std::string> {
         // With no limit the store opens and the key is read, so the output is the one thing left
         // to fail.
         return {outputUnwritten("corvantis-registry", kDiskFull)};
     }},
    {"SettingsBlockFieldsWithoutRoom", "0", Output::File, settingsBlock, settingsBlockFields, 1,
     [](const ToolFolders&) -> std::vector<std::string> {
         // This tool is expected to report nothing but its output, as it only reads the block.
         return {outputUnwritten("settings-block-fields", kPastTheLimit)};
     }},
    {"SettingsBlockFieldsOnAFullDisk", "unlimited", Output::FullDisk, settingsBlock, settingsBlockFields, 1,
     [](const ToolFolders&) -> std::vector<std::string> {
         return {outputUnwritten("settings-block-fields", kDiskFull)};
     }},
};

// GoogleTest finds this through the type's namespace and shows the name in messages; without it a
// failing case would be printed as raw bytes.
void PrintTo(const LimitedRun& run, std::ostream* out) {
    *out << run.name;
}

class ToolWithoutRoom : public testing::TestWithParam<LimitedRun> {
protected:
    // Fresh for each case, so a log or store filled by one run is not there in the next.
    ToolFolders folders;
};

// Starts the tool through bash, which sets the limit in the child only, and then compares the exit
// code, the signal and the error output.
TEST_P(ToolWithoutRoom, TellsWhatItCouldNotWriteWithTheCauseAndEndsWithItsCode) {
    const LimitedRun& run = GetParam();
    run.prepare(folders);
    // Stops when prepare failed, as the tool would then fail for another reason than the one under
    // test.
    if (HasFatalFailure())
        return;
    // bash counts the limit in KiB; the tool's input is at its end, so no key holds it up.
    std::vector<std::string> arguments = {
        "-c", "ulimit -f \"$1\" && output=$2 && shift 2 && exec \"$@\" </dev/null >>\"$output\"", "bash",
        run.limit, run.output == Output::FullDisk ? "/dev/full" : folders.output()};
    // In the script $1 is the limit and $2 the output path; after "shift 2" the rest is exactly
    // this command. The exec puts the tool in bash's place, so the exit code and the signal are
    // the tool's own.
    const std::vector<std::string> command = run.command(folders);
    arguments.insert(arguments.end(), command.begin(), command.end());
    ChildProcess tool("/bin/bash", arguments, testing_support::ErrorOutput::WithOutput);
    // Standard output is redirected to the file or device, so what arrives here is the error
    // output. It is read to its end before the wait, so a full pipe cannot hold the tool up.
    const std::string told = tool.remainingOutput();
    EXPECT_EQ(tool.waitFor(testing_support::kPatience), run.exitCode) << told;
    // Writing past the limit raises SIGXFSZ, which ends a process by default; 0 shows that the
    // tool got past it and could report the error.
    EXPECT_EQ(tool.endSignal(), 0) << told;
    // Looks for each text anywhere in the output, so further messages and another order are
    // allowed.
    for (const std::string& text : run.told(folders))
        EXPECT_THAT(told, HasSubstr(text));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tools, ToolWithoutRoom, testing::ValuesIn(kLimitedRuns),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
