#pragma once
// Writes a whole buffer to a descriptor, going on after short writes and
// interruptions. Async-signal-safe.

#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

// False when the descriptor takes no more bytes; errno then says why.
[[nodiscard]] bool writeAll(int fd, const void* bytes, std::size_t size);

[[nodiscard]] inline bool writeAll(int fd, std::string_view text) {
    return writeAll(fd, text.data(), text.size());
}

[[nodiscard]] inline bool writeAll(int fd, std::span<const unsigned char> bytes) {
    return writeAll(fd, bytes.data(), bytes.size());
}

} // namespace platform
