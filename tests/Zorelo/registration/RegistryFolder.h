/*
 * Gives a test a registry that lives in a temporary folder, by pointing XDG_CONFIG_HOME there, and
 * reads values back for its assertions. The constructor and breakRegistry() both switch folders
 * through use(), which closes the open connections before it changes the variable. The static
 * readers look at whatever folder is current, so they see the test's registry only while an object
 * lives. The variable belongs to the whole process, so two objects at once would redirect each
 * other.
 */
#pragma once
// A registry of the test's own, in a fresh configuration folder.

#include "Varlok/CRegKey.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace registration_testing {

class RegistryFolder {
public:
    RegistryFolder() { use(m_folder.path()); }
    ~RegistryFolder() {
        // Runs before m_folder is destroyed, so the connections do not outlive their folder.
        platform::registry::closeAllConnections();
        unsetenv("XDG_CONFIG_HOME");
    }
    RegistryFolder(const RegistryFolder&) = delete;
    RegistryFolder& operator=(const RegistryFolder&) = delete;

    // From now on the registry cannot be opened: its folder would be below a file.
    void breakRegistry() {
        testing_support::writeFile(m_folder.file("not-a-folder"), "x");
        use(m_folder.file("not-a-folder"));
    }

    // The whole binary value, or nothing.
    [[nodiscard]] static std::optional<std::vector<BYTE>> value(HKEY root, const char* keyPath,
                                                                const std::string& name) {
        CRegKey key;
        if (key.Open(root, keyPath, KEY_READ) != 0)
            return std::nullopt;
        std::vector<BYTE> bytes(4096);
        // Goes in as the buffer's capacity and comes back as the value's length.
        DWORD size = static_cast<DWORD>(bytes.size());
        if (key.QueryValue(bytes.data(), name.c_str(), &size) != 0)
            return std::nullopt;
        bytes.resize(size);
        return bytes;
    }

    [[nodiscard]] static std::vector<std::string> valueNames(HKEY root, const char* keyPath) {
        CRegKey key;
        std::vector<std::string> names;
        if (key.Open(root, keyPath, KEY_READ) == 0)
            (void)key.EnumValues(names);
        return names;
    }

private:
    static void use(const std::string& folder) {
        platform::registry::closeAllConnections();
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }

    testing_support::TempFolder m_folder;
};

} // namespace registration_testing
