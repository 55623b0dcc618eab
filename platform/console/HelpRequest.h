#pragma once
// A console tool's answer to "--help" (or "-h"): its usage on standard output.

#include <cstdio>
#include <cstring>

namespace platform::console {

// True, the usage printed, when the tool's one argument asks for help.
inline bool answerHelpRequest(int argc, char** argv, const char* usage) {
    if (argc != 2 || (std::strcmp(argv[1], "--help") != 0 && std::strcmp(argv[1], "-h") != 0))
        return false;
    std::fputs(usage, stdout);
    return true;
}

} // namespace platform::console
