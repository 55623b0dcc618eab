#pragma once
// A link planted where the shared block's lock file should be: whoever opens
// the store from then on is refused, while a holder of the real file keeps it.

#include <filesystem>
#include <string>

namespace testing_support {

inline void plantLockLink(const std::string& objectFolder, const std::string& block = "SyncMemory") {
    std::filesystem::create_directories(objectFolder);
    std::filesystem::permissions(objectFolder, std::filesystem::perms::owner_all);
    const std::filesystem::path lock = std::filesystem::path(objectFolder) / ("lock." + block + "_Sync");
    std::filesystem::remove(lock);
    std::filesystem::create_symlink(std::filesystem::path(objectFolder) / "elsewhere", lock);
}

} // namespace testing_support
