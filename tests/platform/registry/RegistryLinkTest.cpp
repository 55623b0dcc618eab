// The store through the links that users make to their own folders and
// files, beside the links and the folders that it refuses, naming them.

#include "platform/errors/Win32Errors.h"
#include "platform/registry/RegFileImport.h"
#include "platform/registry/Registry.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/KeptVariable.h"
#include "tests/support/Stranger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;
using namespace platform::registry;
using registry_testing::ScopedKey;
using testing::AllOf;
using testing::HasSubstr;
using testing_support::KeptVariable;
using testing_support::kStranger;
using testing_support::whyNoStranger;

namespace {

namespace fs = std::filesystem;

constexpr const char* kKeyPath = "Software\\Corvantis\\Lodrun";
// The file behind HKEY_LOCAL_MACHINE, the root that writeAndReadBack() uses.
constexpr const char* kStoreFile = "HKEY_LOCAL_MACHINE.db";

// A value written and read back through a fresh connection.
LONG writeAndReadBack() {
    // Drops connections made for an earlier layout, so that the store is looked up again under the
    // current variables.
    closeAllConnections();
    const BYTE written[] = {7, 0, 0, 0};
    {
        // The block closes this key before its connection is closed.
        ScopedKey key;
        if (LONG rc = createKey(HKEY_LOCAL_MACHINE, kKeyPath, KEY_ALL_ACCESS, key.out(), nullptr); rc != 0)
            return rc;
        if (LONG rc = setValue(key.get(), "Speed", REG_DWORD, written, sizeof written); rc != 0)
            return rc;
    }
    // Makes the value come back from the store's files and not through the connection that wrote
    // it.
    closeAllConnections();
    ScopedKey key;
    if (LONG rc = openKey(HKEY_LOCAL_MACHINE, kKeyPath, KEY_READ, key.out()); rc != 0)
        return rc;
    BYTE read[4] = {};
    DWORD size = sizeof read;
    if (LONG rc = queryValue(key.get(), "Speed", nullptr, read, &size); rc != 0)
        return rc;
    // Data that differs counts as an error too, so callers need only compare with ERROR_SUCCESS.
    return std::memcmp(read, written, sizeof read) == 0 ? ERROR_SUCCESS : ERROR_INVALID_DATA;
}

struct LinkedFolders {
    const char* name;
    // Sets HOME and XDG_CONFIG_HOME over the root, through a link; gives the
    // store's folder by its real path.
    std::function<std::string(const std::string& root)> arrange;
};

// With XDG_CONFIG_HOME unset, the store falls back to .config below HOME. That folder is not made
// here, so opening the store has to make it, on the far side of the link.
std::string linkedHome(const std::string& root) {
    fs::create_directory(root + "/disk");
    fs::create_directory_symlink(root + "/disk", root + "/home");
    setenv("HOME", (root + "/home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    return root + "/disk/.config/Corvantis";
}

// Here the home is a real folder and the link comes one step later, at .config.
std::string linkedDotConfig(const std::string& root) {
    fs::create_directories(root + "/home");
    fs::create_directories(root + "/dotfiles/config");
    fs::create_directory_symlink(root + "/dotfiles/config", root + "/home/.config");
    setenv("HOME", (root + "/home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    return root + "/dotfiles/config/Corvantis";
}

// HOME stays as it is, since XDG_CONFIG_HOME decides where the store lies.
std::string linkedConfigHome(const std::string& root) {
    fs::create_directories(root + "/dotfiles/config");
    fs::create_directory_symlink(root + "/dotfiles/config", root + "/config");
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    return root + "/dotfiles/config/Corvantis";
}

// A dotfiles manager links the one program's folder.
std::string linkedSuiteFolder(const std::string& root) {
    fs::create_directories(root + "/home/.config");
    fs::create_directories(root + "/dotfiles/corvantis");
    // A relative target counts from the folder that holds the link: from root/home/.config, two
    // steps up lead to root, and so to root/dotfiles/corvantis.
    fs::create_directory_symlink("../../dotfiles/corvantis", root + "/home/.config/Corvantis");
    setenv("HOME", (root + "/home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    return root + "/dotfiles/corvantis";
}

// The store file itself a link the user made to a file of the user's own.
std::string linkedStoreFile(const std::string& root) {
    fs::create_directories(root + "/config/Corvantis");
    fs::create_directories(root + "/dotfiles");
    fs::create_symlink(root + "/dotfiles/" + kStoreFile, root + "/config/Corvantis/" + kStoreFile);
    // The target exists but is empty, so the store has to set itself up in it through the link.
    testing_support::writeFile(root + "/dotfiles/" + kStoreFile, "");
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    return root + "/dotfiles";
}

TEST(RegistryLinkTest, TheStoreOpensThroughLinksTheUserMadeToTheirOwn) {
    const LinkedFolders cases[] = {{"a linked home", linkedHome},
                                   {"a linked ~/.config", linkedDotConfig},
                                   {"a linked XDG_CONFIG_HOME", linkedConfigHome},
                                   {"a linked ~/.config/Corvantis", linkedSuiteFolder},
                                   {"a linked store file", linkedStoreFile}};
    for (const LinkedFolders& linked : cases) {
        SCOPED_TRACE(linked.name);
        const KeptVariable home("HOME");
        const KeptVariable configHome("XDG_CONFIG_HOME");
        const testing_support::TempFolder root;
        const std::string store = linked.arrange(root.path());
        EXPECT_EQ(writeAndReadBack(), ERROR_SUCCESS);
        // symlink_status() does not follow a link in the last place, so the store's file must
        // itself lie at the real path.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store + "/" + kStoreFile)));
        // Lets go of the store's files before the folder and the variables of this pass go out of
        // scope.
        closeAllConnections();
    }
}

struct RefusedLayout {
    const char* name;
    // Set where a layout gives a path away to kStranger, which takes the right to change owners.
    // Where that cannot be done, the layout is skipped with the reason printed.
    bool needsStranger;
    // Lays out the folders below the root, pointing XDG_CONFIG_HOME there;
    // gives the words the refusal must hold.
    std::function<std::vector<std::string>(const std::string& root)> arrange;
};

// A failed ASSERT_EQ returns without a value, which suits this void function but not the layouts,
// which return words. It ends only this call, so the layout goes on.
void giveAway(const std::string& path) {
    ASSERT_EQ(lchown(path.c_str(), kStranger, kStranger), 0) << path << ": " << std::strerror(errno);
}

// Each layout builds its folders, then both a plain write and an import must fail with a text that
// holds all of the layout's words. The words are matched one by one, so what stands between them
// is left open.
TEST(RegistryLinkTest, LinksAnotherUserCouldHaveMadeOrToAnotherUsersAreRefusedNamingTheLink) {
    const std::string stranger = "user " + std::to_string(kStranger);
    const RefusedLayout layouts[] = {
        {"~/.config/Corvantis a link to another user's folder", true,
         [&](const std::string& root) {
             fs::create_directories(root + "/config");
             fs::create_directories(root + "/theirs");
             // The mode lets everyone in, so the refusal has to rest on the owner and not on a
             // lack of permission.
             fs::permissions(root + "/theirs", fs::perms::all);
             giveAway(root + "/theirs");
             fs::create_directory_symlink(root + "/theirs", root + "/config/Corvantis");
             setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
             return std::vector<std::string>{root + "/config/Corvantis: the link " + root +
                                                 "/config/Corvantis leads to " + root + "/theirs",
                                             "which belongs to " + stranger + ", not to you"};
         }},
        {"the store file a link to another user's file", true,
         [&](const std::string& root) {
             fs::create_directories(root + "/config/Corvantis");
             testing_support::writeFile(root + "/theirs.db", "");
             // Only the file changes hands; the link and the folder around it stay the user's own.
             giveAway(root + "/theirs.db");
             fs::create_symlink(root + "/theirs.db", root + "/config/Corvantis/" + kStoreFile);
             setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
             return std::vector<std::string>{"the link " + root + "/config/Corvantis/" + kStoreFile +
                                                 " leads to " + root + "/theirs.db",
                                             "which belongs to " + stranger};
         }},
        {"~/.config/Corvantis a link in a folder that others can write", false,
         [&](const std::string& root) {
             fs::create_directories(root + "/config");
             fs::create_directories(root + "/elsewhere");
             // The link and its target both belong to the user here. What makes the link doubtful
             // is the folder around it: with mode 0777 anyone could have put the link there.
             // Permissions set this way are not cut by the umask, so the mode in the message is
             // exact.
             fs::permissions(root + "/config", fs::perms::all);
             fs::create_directory_symlink(root + "/elsewhere", root + "/config/Corvantis");
             setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
             return std::vector<std::string>{"the link " + root + "/config/Corvantis leads to " + root +
                                                 "/elsewhere",
                                             "has mode 0777", "another user could have made it"};
         }},
        {"XDG_CONFIG_HOME a link that leads nowhere", false,
         [&](const std::string& root) {
             // A link can be made without its target. root/unmounted never exists, and the store
             // has to refuse rather than make it.
             fs::create_directory_symlink(root + "/unmounted", root + "/config");
             setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
             return std::vector<std::string>{"the link " + root + "/config leads to " + root + "/unmounted",
                                             "which does not exist"};
         }},
    };
    for (const RefusedLayout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const KeptVariable configHome("XDG_CONFIG_HOME");
        const testing_support::TempFolder root;
        if (layout.needsStranger)
            if (const auto why = whyNoStranger(root.path()); why) {
                std::printf("skipped: %s: %s\n", layout.name, why->c_str());
                continue;
            }
        const std::vector<std::string> words = layout.arrange(root.path());
        // The iterator lists links without entering them, but their targets lie below root too, so
        // whatever is made on the far side of a link is counted as well.
        const std::vector<fs::path> before{fs::recursive_directory_iterator(root.path()), {}};
        EXPECT_NE(writeAndReadBack(), ERROR_SUCCESS);
        for (const std::string& word : words)
            EXPECT_THAT(storeRefusalText(), HasSubstr(word));
        // The import opens the same store, so its message must carry the same reason behind its
        // own opening words. importRegData() takes the text itself, so no file is added to the
        // folders being counted.
        const RegImportResult imported =
            importRegData("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Corvantis]\r\n\"A\"=\"b\"\r\n");
        EXPECT_THAT(imported.message, HasSubstr("cannot open the registry: "));
        for (const std::string& word : words)
            EXPECT_THAT(imported.message, HasSubstr(word));
        const std::vector<fs::path> after{fs::recursive_directory_iterator(root.path()), {}};
        // A folder made before the refusal, such as Corvantis below the configuration folder,
        // would raise the count.
        EXPECT_EQ(after.size(), before.size()) << "nothing is made on the way";
        closeAllConnections();
    }
}

using RegistryRefusalTest = registry_testing::RegistryFixture;

TEST_F(RegistryRefusalTest, AnotherUsersFolderIsRefused) {
    // The expected text gives the owner as a number, so the test runs only where no account has
    // that id.
    if (getpwuid(kStranger) != nullptr)
        GTEST_SKIP() << "the user id " << kStranger << " names a user here";
    // The folder is a real one here, not a link, so the refusal names the folder and its owner.
    fs::create_directory(storeFolder());
    if (chown(storeFolder().c_str(), kStranger, kStranger) != 0)
        GTEST_SKIP() << "a folder of another user needs the right to give one away: " << std::strerror(errno);
    EXPECT_EQ(writeAndReadBack(), ERROR_ACCESS_DENIED);
    // The text stops at the mode's first digit because the rest depends on the umask under which
    // the folder was made.
    EXPECT_THAT(storeRefusalText(), AllOf(HasSubstr(storeFolder() + ": the folder belongs to user " +
                                                    std::to_string(kStranger) + ", not to you"),
                                          HasSubstr(", and has mode 0")));
}

} // namespace
