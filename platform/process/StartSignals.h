#pragma once
// The signals a started program begins with, whatever this process does
// with its own: none blocked, though the starting thread may block some,
// and the file-size limit's signal at its default, though the suite's
// programs ignore it (FileSizeLimit.h) and an ignored signal stays ignored
// across exec.

#include <spawn.h>

namespace platform::process {

// Sets both on the attributes, together with the further spawn flags given;
// 0, or the error of the step that failed.
[[nodiscard]] int setStartSignals(posix_spawnattr_t& attributes, short furtherFlags);

// Sets both on the calling process: for a child of fork that is about to
// exec a program. Async-signal-safe.
void takeStartSignals();

} // namespace platform::process
