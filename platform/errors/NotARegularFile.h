#pragma once
// Why a path that is to be a regular file is refused where it is something
// else: what it is, told in its own words, for no system error says it.

#include <string>
#include <sys/types.h>

namespace platform {

// The reason for the file type (st_mode & S_IFMT) of a path that is no
// regular file.
[[nodiscard]] std::string notARegularFileText(mode_t type);

} // namespace platform
