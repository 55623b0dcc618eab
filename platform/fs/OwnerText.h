#pragma once
// How a refusal names whose a file or folder is.

#include <string>
#include <sys/stat.h>

namespace platform {

// "user NAME (UID)", or "user UID" where the system names none.
[[nodiscard]] std::string userName(uid_t uid);
// "the <what> belongs to <user>, not to you, and has mode <mode>".
[[nodiscard]] std::string foreignOwnerText(const char* what, const struct stat& info);

} // namespace platform
