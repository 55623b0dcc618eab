#pragma once
// A folder mounted again at another as a FUSE file system that swaps no
// names, as NFS, eCryptfs and CIFS swap none: bindfs answers every flag of
// renameat2 with EINVAL.

#include <optional>
#include <string>

namespace testing_support {

inline constexpr const char* kBindfs = "/usr/bin/bindfs";

class NoSwapsMount {
public:
    // Mounts the folder at the mount point, an empty folder.
    NoSwapsMount(const std::string& folder, const std::string& at);
    // Takes the mount away again.
    ~NoSwapsMount();
    NoSwapsMount(const NoSwapsMount&) = delete;
    NoSwapsMount& operator=(const NoSwapsMount&) = delete;

    // Why the folder could not be mounted here (no /dev/fuse, the mount
    // refused); nothing where it is. A test that needs it is skipped with
    // that reason.
    [[nodiscard]] const std::optional<std::string>& whyNot() const { return m_whyNot; }

private:
    std::string m_at;
    std::optional<std::string> m_whyNot;
};

} // namespace testing_support
