#include "platform/version/FileVersion.h"

#include "platform/fs/UniqueFd.h"

#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>

namespace platform {
namespace {

// Assembled at run time so that this library's own bytes never hold the
// marker followed by something that parses as a version.
std::string marker() {
    return std::string("CORVANTIS-FILE-") + "VERSION:";
}

std::optional<FileVersion> parseVersion(std::string_view text) {
    FileVersion version{};
    size_t pos = 0;
    for (size_t part = 0; part < version.size(); ++part) {
        if (part > 0 && (pos >= text.size() || text[pos++] != '.'))
            return std::nullopt;
        if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos])))
            return std::nullopt;
        unsigned value = 0;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && value < 65536)
            value = value * 10 + static_cast<unsigned>(text[pos++] - '0');
        version[part] = value & 0xFFFF;
    }
    return version;
}

} // namespace

std::optional<FileVersion> readFileVersion(const std::string& path) {
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!fd || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return std::nullopt;
    const auto size = static_cast<size_t>(info.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (mapped == MAP_FAILED)
        return std::nullopt;
    const std::string_view bytes(static_cast<const char*>(mapped), size);
    const std::string key = marker();
    std::optional<FileVersion> found;
    for (size_t at = bytes.find(key); at != std::string_view::npos && !found; at = bytes.find(key, at + 1))
        found = parseVersion(bytes.substr(at + key.size(), 24));
    munmap(mapped, size);
    return found;
}

} // namespace platform
