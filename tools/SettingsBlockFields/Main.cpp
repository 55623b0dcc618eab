// settings-block-fields FILE: the decoded fields of a 1024-byte settings
// block, as the simulated device keeps it in its settings file.

#include "platform/console/HelpRequest.h"
#include "platform/console/UnwrittenOutput.h"
#include "platform/fs/FileSizeLimit.h"
#include "records/SettingsBlock.h"
#include "records/SettingsCodec.h"
#include "tools/SettingsBlockFields/SettingsBlockFields.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: settings-block-fields FILE\n"
                               "  prints the decoded fields of a 1024-byte settings block, one per line\n";

} // namespace

int main(int argc, char** argv) {
    if (platform::console::answerHelpRequest(argc, argv, kUsage))
        return 0;
    if (argc != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    platform::failWritesPastFileSizeLimit();
    std::ifstream file(argv[1], std::ios::binary);
    const std::vector<BYTE> block((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (block.size() != kSettingsMessageSize) {
        std::fprintf(stderr, "settings-block-fields: %s is no %zu-byte settings block\n", argv[1],
                     kSettingsMessageSize);
        return 1;
    }
    TorvaIISettings settings;
    if (!ConvertMessageToSettings(MakeSettingsAnswer(std::span<const BYTE, kSettingsMessageSize>(block)),
                                  settings)) {
        std::fprintf(stderr, "settings-block-fields: %s cannot be decoded\n", argv[1]);
        return 1;
    }
    for (const std::string& line : SettingsFieldLines(settings))
        std::printf("%s\n", line.c_str());
    return platform::console::tellUnwrittenStandardOutput("settings-block-fields") ? 1 : 0;
}
