#pragma once
// A console tool's answer to "--help" (or "-h"): its usage on standard output.

#include <cstdio>
#include <cstring>

namespace platform::console {

// "--help" or "-h".
inline bool isHelpOption(const char* argument) {
    return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0;
}

// True, the usage printed, when the tool's one argument asks for help.
inline bool answerHelpRequest(int argc, char** argv, const char* usage) {
    if (argc != 2 || !isHelpOption(argv[1]))
        return false;
    std::fputs(usage, stdout);
    return true;
}

} // namespace platform::console
