#include "platform/console/ArgumentRefusal.h"
#include "platform/console/HelpRequest.h"
#include "platform/console/UnwrittenOutput.h"
#include "platform/fs/FileSizeLimit.h"
#include "tools/Halvern/StopSyncProgram.h"
#include "tools/Halvern/SyncProgramIdentity.h"
#include "tools/Halvern/Usage.h"

#include <cstdio>

namespace {

constexpr const char* kName = "Halvern";

} // namespace

// A stop that fails is told with its cause, and the tool still exits with 0.
int main(int argc, char** argv) {
    if (platform::console::answerHelpRequest(argc, argv, HalvernUsage().c_str()))
        return 0;
    // A typo or an option of another tool must not end the user's sync program.
    if (argc > 1) {
        // "--help" is known, only not with more.
        const char* unknown = platform::console::isHelpOption(argv[1]) ? argv[2] : argv[1];
        return platform::console::refuseArgument(kName, unknown, HalvernUsage().c_str());
    }
    platform::failWritesPastFileSizeLimit();
    std::puts("Halvern.exe");
    if (const std::string whyNot = StopSyncProgram(stdout, kSyncProgramExitWait); !whyNot.empty())
        std::fprintf(stderr, "%s: the stop request cannot be raised: %s\n", kName, whyNot.c_str());
    (void)platform::console::tellUnwrittenStandardOutput(kName);
    return 0;
}
