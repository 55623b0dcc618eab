#pragma once
// The security of a named object on Linux: the owner and the permission bits
// of its file. Objects stay private to the user: a setting that would give a
// file to someone else or open it to anyone but its owner is refused.

#include <optional>
#include <sys/types.h>

namespace platform {

struct ObjectSecurity {
    uid_t owner = 0;
    // Permission bits only (no file type).
    mode_t mode = 0;
};

// The most a named object's file may grant: reading and writing by its owner.
inline constexpr mode_t kPrivateObjectMode = 0600;

// Nothing, with the last error set, when the file cannot be looked at.
[[nodiscard]] std::optional<ObjectSecurity> readObjectSecurity(int fd);
// ERROR_INVALID_PARAMETER for an owner other than the user or a mode beyond
// kPrivateObjectMode; false with the system's error when the change fails.
[[nodiscard]] bool applyObjectSecurity(int fd, const ObjectSecurity& security);

} // namespace platform
