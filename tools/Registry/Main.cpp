// corvantis-registry: the suite's settings store from the command line. A
// .reg file imported sets the values it names (a program value such as the
// journey program's AddressFile); a key shown prints its values and
// subkeys in the same form.

#include "platform/console/ArgumentRefusal.h"
#include "platform/console/HelpRequest.h"
#include "platform/console/UnwrittenOutput.h"
#include "platform/errors/Win32Errors.h"
#include "platform/fs/FileSizeLimit.h"
#include "platform/registry/RegFileImport.h"
#include "platform/registry/RegFileParser.h"
#include "tools/Registry/KeyListing.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kName = "corvantis-registry";
constexpr const char* kUsage =
    "usage: corvantis-registry import FILE.reg\n"
    "       corvantis-registry show KEY\n"
    "  import  writes the keys and values of a .reg file (REGEDIT4, or version 5 in\n"
    "          UTF-16) into the suite's settings store; a file with a fault writes nothing\n"
    "  show    prints a key, its values and its subkeys as the lines of a .reg file,\n"
    "          e.g. show 'HKEY_LOCAL_MACHINE\\Software\\Corvantis\\Lodrun'\n"
    "The store is $XDG_CONFIG_HOME/Corvantis (default ~/.config/Corvantis).\n";

int import(const char* path) {
    const platform::registry::RegImportResult result = platform::registry::importRegFile(path);
    if (result.ok())
        return 0;
    // The importer's message names the line at fault.
    std::fprintf(stderr, "%s: %s: %s\n", kName, path,
                 result.message.empty() ? platform::errorLine(static_cast<DWORD>(result.status)).c_str()
                                        : result.message.c_str());
    return 1;
}

int show(const std::string& name) {
    const size_t split = std::min(name.find('\\'), name.size());
    const std::string rootName = name.substr(0, split);
    const platform::registry::HKEY root = platform::registry::rootKeyNamed(rootName);
    if (!root) {
        std::fprintf(stderr, "%s: unknown root key \"%s\"\n", kName, rootName.c_str());
        return 1;
    }
    std::vector<std::string> lines;
    if (const LONG status = ListKey(root, rootName, name.substr(std::min(split + 1, name.size())), lines);
        status != platform::ERROR_SUCCESS) {
        std::fprintf(stderr, "%s: %s: %s\n", kName, name.c_str(),
                     platform::errorLine(static_cast<DWORD>(status)).c_str());
        return 1;
    }
    for (const std::string& line : lines)
        std::printf("%s\n", line.c_str());
    return platform::console::tellUnwrittenStandardOutput(kName) ? 1 : 0;
}

// The first argument that is no command, or one past what the command or
// "--help" takes; none when a command or its operand is missing.
const char* unknownArgument(int argc, char** argv) {
    if (argc < 2)
        return nullptr;
    if (platform::console::isHelpOption(argv[1]))
        return argv[2];
    if (std::strcmp(argv[1], "import") != 0 && std::strcmp(argv[1], "show") != 0)
        return argv[1];
    return argc > 3 ? argv[3] : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (platform::console::answerHelpRequest(argc, argv, kUsage))
        return 0;
    platform::failWritesPastFileSizeLimit();
    if (argc == 3 && std::strcmp(argv[1], "import") == 0)
        return import(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "show") == 0)
        return show(argv[2]);
    return platform::console::refuseArgument(kName, unknownArgument(argc, argv), kUsage);
}
