/*
 * Turns the version resource of a file into dotted numbers, or into words for why there are none.
 */
#include "tools/DriverTools/FileVersionText.h"

#include "platform/text/StringFormat.h"
#include "platform/version/PeVersionResource.h"

namespace {

constexpr std::size_t kMaxPath = 260;

} // namespace

void GetFileVersionString(const std::string& path, std::string& text) {
    if (path.size() >= kMaxPath)
        return;
    const platform::VersionResource resource = platform::readVersionResource(path);
    // Checked before the error alone, as an unreadable resource may carry an error code too and
    // then gets both texts.
    if (resource.unreadable) {
        text = resource.error != 0 ? "Unexpected error" : "";
        text += "[no versioninfo - GetFileVersionInfo failed]";
        return;
    }
    if (resource.error != 0) {
        text = resource.error == platform::ERROR_RESOURCE_DATA_NOT_FOUND ? "none" : "Unexpected error";
        return;
    }
    // Without a fixed part the text stays as the caller passed it. 0x00020008 and 0x000E0003 give
    // 2.8.14.3.
    if (const auto version = platform::fixedFileVersion(resource.bytes))
        text = platform::formatString("%d.%d.%d.%d", static_cast<int>(version->mostSignificant >> 16),
                                      static_cast<int>(version->mostSignificant & 0xFFFF),
                                      static_cast<int>(version->leastSignificant >> 16),
                                      static_cast<int>(version->leastSignificant & 0xFFFF));
}
