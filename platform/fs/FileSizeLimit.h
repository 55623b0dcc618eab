#pragma once
// A file-size limit (ulimit -f) ends a process that writes past it by
// SIGXFSZ, with nothing said. A program that ignores the signal sees the
// write fail with EFBIG instead, and tells it as any other failed write.

namespace platform {

// Makes every later write past the limit fail with EFBIG. The programs this
// process starts get the signal back at its default (StartSignals.h).
void failWritesPastFileSizeLimit();

} // namespace platform
