#include "tools/DriverTools/FtdiFileNames.h"

#include "platform/fs/FindFiles.h"

#include <algorithm>

bool IsFtdiFileName(std::string_view name) {
    return std::any_of(FtdiFileNames.begin(), FtdiFileNames.end(), [name](const char* known) {
        // A pattern without wildcards compares letter by letter.
        return platform::matchesWildcard(name, known, platform::NameCase::ignored);
    });
}
