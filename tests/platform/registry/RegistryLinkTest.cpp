// The store through the links that users' folders have, beside the links and
// the folders that it refuses.

#include "platform/errors/Win32Errors.h"
#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <pwd.h>
#include <unistd.h>

using namespace platform;
using namespace platform::registry;
using registry_testing::ScopedKey;

namespace {

namespace fs = std::filesystem;

constexpr const char* kKeyPath = "Software\\Corvantis\\Lodrun";
constexpr const char* kStoreFile = "HKEY_LOCAL_MACHINE.db";
constexpr uid_t kStranger = 54321;

// Keeps one variable of the environment as it was.
class KeptVariable {
public:
    explicit KeptVariable(const char* name) : m_name(name) {
        if (const char* value = std::getenv(name))
            m_value = value;
    }
    ~KeptVariable() {
        if (m_value)
            setenv(m_name, m_value->c_str(), 1);
        else
            unsetenv(m_name);
    }
    KeptVariable(const KeptVariable&) = delete;
    KeptVariable& operator=(const KeptVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_value;
};

// A value written and read back through a fresh connection.
LONG writeAndReadBack() {
    closeAllConnections();
    const BYTE written[] = {7, 0, 0, 0};
    {
        ScopedKey key;
        if (LONG rc = createKey(HKEY_LOCAL_MACHINE, kKeyPath, KEY_ALL_ACCESS, key.out(), nullptr); rc != 0)
            return rc;
        if (LONG rc = setValue(key.get(), "Speed", REG_DWORD, written, sizeof written); rc != 0)
            return rc;
    }
    closeAllConnections();
    ScopedKey key;
    if (LONG rc = openKey(HKEY_LOCAL_MACHINE, kKeyPath, KEY_READ, key.out()); rc != 0)
        return rc;
    BYTE read[4] = {};
    DWORD size = sizeof read;
    if (LONG rc = queryValue(key.get(), "Speed", nullptr, read, &size); rc != 0)
        return rc;
    return std::memcmp(read, written, sizeof read) == 0 ? ERROR_SUCCESS : ERROR_INVALID_DATA;
}

struct LinkedFolders {
    const char* name;
    // Sets HOME and XDG_CONFIG_HOME over the root, through a link; gives the
    // store's folder by its real path.
    std::function<std::string(const std::string& root)> arrange;
};

std::string linkedHome(const std::string& root) {
    fs::create_directory(root + "/disk");
    fs::create_directory_symlink(root + "/disk", root + "/home");
    setenv("HOME", (root + "/home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    return root + "/disk/.config/Corvantis";
}

std::string linkedDotConfig(const std::string& root) {
    fs::create_directories(root + "/home");
    fs::create_directories(root + "/dotfiles/config");
    fs::create_directory_symlink(root + "/dotfiles/config", root + "/home/.config");
    setenv("HOME", (root + "/home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    return root + "/dotfiles/config/Corvantis";
}

std::string linkedConfigHome(const std::string& root) {
    fs::create_directories(root + "/dotfiles/config");
    fs::create_directory_symlink(root + "/dotfiles/config", root + "/config");
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    return root + "/dotfiles/config/Corvantis";
}

TEST(RegistryLinkTest, TheStoreOpensThroughLinkedFolders) {
    const LinkedFolders cases[] = {{"a linked home", linkedHome},
                                   {"a linked ~/.config", linkedDotConfig},
                                   {"a linked XDG_CONFIG_HOME", linkedConfigHome}};
    for (const LinkedFolders& linked : cases) {
        SCOPED_TRACE(linked.name);
        const KeptVariable home("HOME");
        const KeptVariable configHome("XDG_CONFIG_HOME");
        const testing_support::TempFolder root;
        const std::string store = linked.arrange(root.path());
        EXPECT_EQ(writeAndReadBack(), ERROR_SUCCESS);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store + "/" + kStoreFile)));
        closeAllConnections();
    }
}

class RegistryRefusalTest : public registry_testing::RegistryFixture {
protected:
    [[nodiscard]] std::string elsewhere() const {
        return fs::path(storeFolder()).parent_path() / "elsewhere";
    }
};

TEST_F(RegistryRefusalTest, TheSuitesFolderOrTheStoreAsALinkIsRefusedAndNothingLandsElsewhere) {
    fs::create_directory(elsewhere());
    fs::create_directory_symlink(elsewhere(), storeFolder());
    EXPECT_NE(writeAndReadBack(), ERROR_SUCCESS);
    EXPECT_TRUE(fs::is_empty(elsewhere()));

    closeAllConnections();
    fs::remove(storeFolder());
    fs::create_directory(storeFolder());
    fs::create_symlink(elsewhere() + "/" + kStoreFile, storeFolder() + "/" + kStoreFile);
    EXPECT_NE(writeAndReadBack(), ERROR_SUCCESS);
    EXPECT_TRUE(fs::is_empty(elsewhere()));
}

TEST_F(RegistryRefusalTest, AnotherUsersFolderIsRefused) {
    if (getpwuid(kStranger) != nullptr)
        GTEST_SKIP() << "the user id " << kStranger << " names a user here";
    fs::create_directory(storeFolder());
    if (chown(storeFolder().c_str(), kStranger, kStranger) != 0)
        GTEST_SKIP() << "a folder of another user needs the right to give one away: " << std::strerror(errno);
    EXPECT_EQ(writeAndReadBack(), ERROR_ACCESS_DENIED);
}

} // namespace
