// settings-block-fields FILE: the decoded fields of a 1024-byte settings
// block, as the simulated device keeps it in its settings file.

#include "Zorelo/device/SettingsBlock.h"
#include "Zorelo/device/SettingsCodec.h"
#include "tools/SettingsBlockFields/SettingsBlockFields.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: settings-block-fields FILE\n", stderr);
        return 2;
    }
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
    return 0;
}
