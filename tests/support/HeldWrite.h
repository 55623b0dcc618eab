#pragma once
// Holds the calling thread's next write to a regular file inside the system call, as
// a disk that is slow to answer would, until the helper's standard input
// closes, and then fails it with "no space left", as a disk that filled
// meanwhile would. Writes to standard output and error or to anything but a
// regular file, and every write after that one, go through.

namespace testing_support {

// Reports "held" on standard output once the write is held. False, reported
// as SeccompFilter.h says, when the system offers no way to hold it.
[[nodiscard]] bool holdNextFileWrite();

} // namespace testing_support
