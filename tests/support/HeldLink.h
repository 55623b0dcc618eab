#pragma once
// Holds the calling thread's next hard link (link, linkat) inside the system
// call, until the helper's standard input closes or the test kills it: a
// program that dies at that step. The link then goes on, and every later one.

namespace testing_support {

// Reports "held" on standard output once the link is held. False, reported
// as SeccompFilter.h says, when the system offers no way to hold it.
[[nodiscard]] bool holdNextLink();

} // namespace testing_support
