#pragma once
// Writes a whole buffer to a descriptor, going on after short writes and
// interruptions. Async-signal-safe.

#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

// How many of the bytes went in: all of them, or those before the descriptor
// took no more, errno then saying why.
[[nodiscard]] std::size_t writeCounted(int fd, const void* bytes, std::size_t size);

// False when the descriptor takes no more bytes; errno then says why.
[[nodiscard]] inline bool writeAll(int fd, const void* bytes, std::size_t size) {
    return writeCounted(fd, bytes, size) == size;
}

[[nodiscard]] inline bool writeAll(int fd, std::string_view text) {
    return writeAll(fd, text.data(), text.size());
}

[[nodiscard]] inline bool writeAll(int fd, std::span<const unsigned char> bytes) {
    return writeAll(fd, bytes.data(), bytes.size());
}

} // namespace platform
