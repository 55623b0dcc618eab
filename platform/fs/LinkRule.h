#pragma once
// Which links the suite follows on the way to the user's files and folders:
// a link that only the user or root could have made (no one else can write
// the folder holding it; in a sticky folder such as /tmp, a link of the
// user's own or root's) and that leads to the user's own or root's. Any
// other link is refused, naming the link, where it leads and whose that is.

#include <string>

namespace platform {

struct ResolvedPath {
    // The path with every link on the way replaced by where it leads; the
    // part that does not exist yet is kept as it was given.
    std::string path;
    // Why the path was not resolved; empty when it was.
    std::string refusal;
    // The errno value for the refusal: EACCES for a link refused by the rule.
    int error = 0;

    [[nodiscard]] bool ok() const { return refusal.empty(); }
};

// Resolves a full or relative path by the rule. Open the resolved path with
// O_NOFOLLOW, so that a link put in its last place after the check is
// refused too.
[[nodiscard]] ResolvedPath resolveByLinkRule(const std::string& path);

} // namespace platform
