#pragma once
// A user and mount namespace of the test's own (unshare -Urm), in which a
// test mounts a file system as any user may: a full disk, a read-only folder,
// a /proc that does not show a program's descriptors.

#include <optional>
#include <string>

namespace testing_support {

inline constexpr const char* kUnshare = "/usr/bin/unshare";

// Why no file system of the test's own can be mounted at the path here;
// nothing where one can. A test that needs one is skipped with that reason.
[[nodiscard]] std::optional<std::string> whyNoOwnMount(const std::string& path);

} // namespace testing_support
