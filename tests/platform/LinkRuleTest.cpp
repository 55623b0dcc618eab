// Which links the suite follows: one the user or root alone could have made,
// leading to the user's own or root's; any other is refused, naming the
// link, where it leads and whose that is.

#include "platform/fs/LinkRule.h"
#include "platform/fs/Folders.h"
#include "tests/support/FileMode.h"
#include "tests/support/KeptVariable.h"
#include "tests/support/Stranger.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using testing::AllOf;
using testing::HasSubstr;
using testing_support::KeptVariable;
using testing_support::kStranger;
using testing_support::modeOf;
using testing_support::whyNoStranger;

namespace {

namespace fs = std::filesystem;

// Where a case leads: the folder the path must resolve to, or the words of
// its refusal.
struct Expected {
    // Compared with the whole resolved path, and only when refusedWith is empty.
    std::string followedTo;
    // Each entry must occur somewhere in the refusal, in any order. An empty list means that the
    // path is to be followed.
    std::vector<std::string> refusedWith;
};

// The links need the absolute path of a root that exists only once the case runs, so a case holds
// a function and not ready paths.
struct LinkCase {
    const char* name;
    // Lays out the links below the root; gives the path to resolve and what
    // comes of it.
    std::function<std::pair<std::string, Expected>(const std::string& root)> arrange;
};

// create_directories takes no mode and the umask cuts what it gives, so chmod sets the exact one:
// under a umask of 022 a folder would get 0755 and not the 0777 some cases need. Missing parents
// are made too, but keep the mode the umask leaves them.
std::string madeFolder(const std::string& path, mode_t mode = 0700) {
    fs::create_directories(path);
    EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;
    return path;
}

// Makes the stranger the owner and group. lchown changes a link itself and not what it leads to,
// which the case of the planted link depends on.
void giveAway(const std::string& path) {
    EXPECT_EQ(lchown(path.c_str(), kStranger, kStranger), 0) << path << ": " << std::strerror(errno);
}

Expected followedTo(const std::string& path) {
    return {path, {}};
}

// The list must not be empty, or check would expect the path to be followed.
Expected refusedWith(std::vector<std::string> words) {
    return {{}, std::move(words)};
}

// Runs one case below a temporary root of its own. The links are laid out first, then the path is
// resolved. A followed path must match in full; a refused one must carry an error number and all
// the expected words.
void check(const LinkCase& linkCase) {
    SCOPED_TRACE(linkCase.name);
    const testing_support::TempFolder root;
    const auto [path, expected] = linkCase.arrange(root.path());
    const platform::ResolvedPath resolved = platform::resolveByLinkRule(path);
    if (expected.refusedWith.empty()) {
        EXPECT_TRUE(resolved.ok()) << resolved.refusal;
        EXPECT_EQ(resolved.path, expected.followedTo);
        return;
    }
    EXPECT_FALSE(resolved.ok()) << resolved.path;
    EXPECT_NE(resolved.error, 0);
    for (const std::string& words : expected.refusedWith)
        EXPECT_THAT(resolved.refusal, HasSubstr(words));
}

TEST(LinkRule, LinksOnlyTheUserOrRootCouldHaveMadeAreFollowed) {
    const LinkCase cases[] = {
        {"the user's link in a private folder, to the user's folder",
         [](const std::string& root) {
             madeFolder(root + "/disk/data");
             fs::create_directory_symlink(root + "/disk", root + "/home");
             // Data.mdb is never created: a missing file at the end of the path does not stop the
             // link before it from being followed.
             return std::pair(root + "/home/data/Data.mdb", followedTo(root + "/disk/data/Data.mdb"));
         }},
        {"a relative link to a relative link",
         [](const std::string& root) {
             madeFolder(root + "/dotfiles/corvantis");
             fs::create_directory_symlink("dotfiles/corvantis", root + "/stow");
             madeFolder(root + "/config");
             // A relative target counts from the folder that holds the link, not from the working
             // directory. From config, ../stow is the stow link in the root; from the root, that
             // one leads to dotfiles/corvantis, so store.db ends up there after two links.
             fs::create_directory_symlink("../stow", root + "/config/Corvantis");
             return std::pair(root + "/config/Corvantis/store.db",
                              followedTo(root + "/dotfiles/corvantis/store.db"));
         }},
        {"the user's link in a sticky folder that everybody can write",
         [](const std::string& root) {
             // In a sticky folder everybody can add entries, but only an entry's owner, the
             // folder's owner or root can remove or rename one. A link there that belongs to the
             // user was therefore not put in place by somebody else.
             madeFolder(root + "/shared", 01777);
             madeFolder(root + "/mine");
             fs::create_directory_symlink(root + "/mine", root + "/shared/corvantis");
             return std::pair(root + "/shared/corvantis", followedTo(root + "/mine"));
         }},
        {"a link in a folder that others can write, not sticky",
         [](const std::string& root) {
             // Without the sticky bit, whoever can write the folder can also replace what is in
             // it, so it no longer helps that the link is the user's own.
             madeFolder(root + "/open", 0777);
             madeFolder(root + "/mine");
             fs::create_directory_symlink(root + "/mine", root + "/open/corvantis");
             return std::pair(root + "/open/corvantis/x",
                              refusedWith({"the link " + root + "/open/corvantis leads to " + root + "/mine",
                                           "has mode 0777", "another user could have made it"}));
         }},
        {"a link in a folder that its group can write",
         [](const std::string& root) {
             // The group's write bit is enough for a refusal, even with no rights at all for
             // others.
             madeFolder(root + "/team", 0770);
             madeFolder(root + "/mine");
             fs::create_directory_symlink(root + "/mine", root + "/team/corvantis");
             return std::pair(root + "/team/corvantis",
                              refusedWith({"the link " + root + "/team/corvantis", "has mode 0770"}));
         }},
        {"a link that leads nowhere",
         [](const std::string& root) {
             // Here the link's own target is missing, which is refused, unlike a missing file
             // behind a link that leads somewhere.
             fs::create_directory_symlink(root + "/gone", root + "/config");
             return std::pair(root + "/config/Corvantis",
                              refusedWith({"the link " + root + "/config leads to " + root + "/gone",
                                           "which does not exist"}));
         }},
        {"links that lead to each other",
         [](const std::string& root) {
             // The first link is made before its target exists, which the call allows. Each then
             // leads to the other, so resolving has to give up after some number of links instead
             // of going round forever.
             fs::create_directory_symlink(root + "/b", root + "/a");
             fs::create_directory_symlink(root + "/a", root + "/b");
             return std::pair(root + "/a/x", refusedWith({"too many links"}));
         }},
    };
    for (const LinkCase& linkCase : cases)
        check(linkCase);
}

TEST(LinkRule, LinksAnotherUserCouldHaveMadeOrThatLeadToAnotherUsersAreRefused) {
    // The cases depend on giveAway, which fails where ownership cannot be changed, so a reason
    // from whyNoStranger skips the test instead of failing it.
    if (const auto why = whyNoStranger(testing_support::TempFolder().path()))
        GTEST_SKIP() << *why;
    const std::string stranger = "user " + std::to_string(kStranger);
    const LinkCase cases[] = {
        {"another user's link planted in a sticky folder that everybody can write",
         [&](const std::string& root) {
             madeFolder(root + "/shared", 01777);
             madeFolder(root + "/mine");
             // The folder is sticky and the target is the user's own, as in the followed case; the
             // link's owner is what brings the refusal.
             fs::create_directory_symlink(root + "/mine", root + "/shared/corvantis-0");
             giveAway(root + "/shared/corvantis-0");
             return std::pair(
                 root + "/shared/corvantis-0",
                 refusedWith({"the link " + root + "/shared/corvantis-0 leads to " + root + "/mine",
                              "the link belongs to " + stranger, "another user could have made it"}));
         }},
        {"a link in another user's folder",
         [&](const std::string& root) {
             // Mode 0755 keeps everybody but the owner from writing, so the folder's owner is the
             // one reason left to refuse. The link in it stays the user's.
             madeFolder(root + "/theirs", 0755);
             madeFolder(root + "/mine");
             fs::create_directory_symlink(root + "/mine", root + "/theirs/corvantis");
             giveAway(root + "/theirs");
             return std::pair(root + "/theirs/corvantis",
                              refusedWith({"the link " + root + "/theirs/corvantis",
                                           root + "/theirs, which belongs to " + stranger}));
         }},
        {"the user's link to another user's folder",
         [&](const std::string& root) {
             // The user could write to this folder, and the link is the user's own, yet the owner
             // of the target decides.
             madeFolder(root + "/theirs", 0777);
             giveAway(root + "/theirs");
             fs::create_directory_symlink(root + "/theirs", root + "/Corvantis");
             return std::pair(root + "/Corvantis/store.db",
                              refusedWith({"the link " + root + "/Corvantis leads to " + root + "/theirs",
                                           "which belongs to " + stranger + ", not to you"}));
         }},
    };
    for (const LinkCase& linkCase : cases)
        check(linkCase);
}

// A dotfiles manager links one program's folder into the data home.
TEST(LinkRule, TheSuitesDataFolderLinkedByTheUserIsFollowedAndWhereItLeadsMadePrivate) {
    const KeptVariable dataHome("XDG_DATA_HOME");
    const testing_support::TempFolder root;
    // Open to others at first, so that the 0700 found below shows the call has narrowed it.
    madeFolder(root.file("dotfiles/corvantis"), 0755);
    madeFolder(root.file("share"));
    fs::create_directory_symlink(root.file("dotfiles/corvantis"), root.file("share/Corvantis"));
    // The suite's folder is Corvantis below the data home, which here is the link.
    setenv("XDG_DATA_HOME", root.file("share").c_str(), 1);

    std::string whyNot;
    EXPECT_TRUE(platform::suiteDataFolder(&whyNot)) << whyNot;
    // The mode changes on the folder the link leads to, while the link stays a link. Asked through
    // the link, whyNotPrivateFolder then has no objection.
    EXPECT_EQ(modeOf(root.file("dotfiles/corvantis")), 0700u);
    EXPECT_TRUE(fs::is_symlink(root.file("share/Corvantis")));
    EXPECT_EQ(platform::whyNotPrivateFolder(root.file("share/Corvantis")), std::nullopt);
}

TEST(LinkRule, TheSuitesDataFolderLinkedToAnotherUsersIsRefusedNamingTheLinkAndTheOwner) {
    if (const auto why = whyNoStranger(testing_support::TempFolder().path()))
        GTEST_SKIP() << *why;
    const KeptVariable dataHome("XDG_DATA_HOME");
    const testing_support::TempFolder root;
    // The mode is already private, which leaves the owner as the only thing against this folder.
    madeFolder(root.file("theirs"), 0700);
    giveAway(root.file("theirs"));
    madeFolder(root.file("share"));
    fs::create_directory_symlink(root.file("theirs"), root.file("share/Corvantis"));
    setenv("XDG_DATA_HOME", root.file("share").c_str(), 1);

    std::string whyNot;
    EXPECT_FALSE(platform::suiteDataFolder(&whyNot));
    EXPECT_THAT(whyNot, AllOf(HasSubstr("the link " + root.file("share/Corvantis") + " leads to " +
                                        root.file("theirs")),
                              HasSubstr("user " + std::to_string(kStranger))));
    EXPECT_EQ(modeOf(root.file("theirs")), 0700u);
}

} // namespace
