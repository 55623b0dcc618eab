/*
 * Turns the type bits of a mode into a sentence such as "The path is a folder, not a regular
 * file."
 */
#include "platform/errors/NotARegularFile.h"

#include <sys/stat.h>

namespace platform {
namespace {

const char* whatItIs(mode_t type) {
    switch (type & S_IFMT) {
    case S_IFIFO:
        return "a FIFO";
    case S_IFDIR:
        return "a folder";
    case S_IFLNK:
        return "a symbolic link";
    case S_IFSOCK:
        return "a socket";
    case S_IFCHR:
    case S_IFBLK:
        return "a device";
    default:
        // Other types, a regular file included, get the sentence that names no kind.
        return nullptr;
    }
}

} // namespace

std::string notARegularFileText(mode_t type) {
    const char* what = whatItIs(type);
    return what ? std::string("The path is ") + what + ", not a regular file."
                : "The path is not a regular file.";
}

} // namespace platform
