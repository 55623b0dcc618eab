/*
 * Puts a numeric owner into the words that refusal messages use.
 */
#include "platform/fs/OwnerText.h"

#include "platform/text/StringFormat.h"

#include <pwd.h>
#include <vector>

namespace platform {

std::string userName(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // An id without an entry gives a return of 0 with found left null, so both are tested. pw_name
    // points into buffer and is used while that lives.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return formatString("user %s (%u)", found->pw_name, static_cast<unsigned>(uid));
    return formatString("user %u", static_cast<unsigned>(uid));
}

std::string foreignOwnerText(const char* what, const struct stat& info) {
    return formatString("the %s belongs to %s, not to you, and has mode %04o", what,
                        userName(info.st_uid).c_str(), static_cast<unsigned>(info.st_mode & 07777));
}

} // namespace platform
