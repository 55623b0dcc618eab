/*
 * Maps a file into memory and searches its bytes for the marker text, then parses the four dotted
 * numbers right behind it. The first marker with a parsable version wins; markers without one are
 * passed over but remembered in the status.
 */
#include "platform/version/FileVersion.h"

#include "platform/fs/UniqueFd.h"

#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <optional>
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
        // Stopping at 65536 keeps the value from overflowing, however many digits follow. 70000 is
        // read whole and masked to 4464; with a sixth digit before a dot, the next part finds a
        // digit in place of its dot and parsing fails.
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && value < 65536)
            value = value * 10 + static_cast<unsigned>(text[pos++] - '0');
        version[part] = value & 0xFFFF;
    }
    return version;
}

} // namespace

FileVersionLookup readFileVersion(const std::string& path) {
    UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // An empty file is sorted out here because mmap refuses a length of zero.
    if (!fd || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return {};
    const auto size = static_cast<size_t>(info.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
    if (mapped == MAP_FAILED)
        return {FileVersionStatus::Unreadable};
    const std::string_view bytes(static_cast<const char*>(mapped), size);
    const std::string key = marker();
    FileVersionLookup lookup;
    for (size_t at = bytes.find(key); at != std::string_view::npos; at = bytes.find(key, at + 1)) {
        // Four numbers of five digits and three dots take 23 characters, so 24 bytes are enough;
        // substr shortens the piece at the end of the file.
        if (const auto version = parseVersion(bytes.substr(at + key.size(), 24))) {
            lookup = {FileVersionStatus::Read, *version};
            break;
        }
        // Stands only if no later marker parses, since a success replaces the whole result.
        lookup.status = FileVersionStatus::Unreadable;
    }
    munmap(mapped, size);
    return lookup;
}

} // namespace platform
