/*
 * Repeats write() from where the last one stopped until the buffer is in or the descriptor fails.
 */
#include "platform/fs/WriteAll.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

std::size_t writeCounted(int fd, const void* bytes, std::size_t size) {
    const auto* start = static_cast<const unsigned char*>(bytes);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, start + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero ends the loop too, since repeating a call that makes no progress could go on
        // forever.
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    return written;
}

} // namespace platform
