#pragma once
// A path whose folders are named by their real paths, for a caller that
// refuses every link on the way (the database engine's no-follow open): the
// user's own folders may be reached through links, only the last component
// is the caller's to refuse.

#include <optional>
#include <string>

namespace platform {

// The path with the folder that holds its last component resolved, links
// on the way followed; the last component is kept as it is. Nothing, with
// errno set, when that folder cannot be resolved.
[[nodiscard]] std::optional<std::string> withRealFolder(const std::string& path);

} // namespace platform
