/*
 * Checks where the files behind named objects live and who may reach them: how a name becomes a
 * file name, which modes the folder and files get, and when a folder or link is refused. Each
 * folder test works below its own RuntimeFolder, changes modes or plants links there, and then
 * opens the folder directly or through a NamedBlock. Refusals are told by an empty result together
 * with ERROR_ACCESS_DENIED, and the folder can also give a reason in words.
 */
#include "platform/sync/SyncFolder.h"
#include "platform/errors/Win32Errors.h"
#include "platform/sync/NamedBlock.h"
#include "tests/support/FileMode.h"
#include "tests/support/RuntimeFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using testing_support::modeOf;

namespace {

using testing_support::RuntimeFolder;

// Different names must give different files. The percent sign is escaped too, so "a/b" becomes
// "a%2Fb" while a name that is already "a%2Fb" becomes "a%252Fb".
TEST(SyncObjectFileName, KeepsNamesApartAndCaseSensitive) {
    struct Case {
        const char* name;
        const char* file;
    };
    // Slashes and control characters turn into a percent sign and two hex digits, a tab giving
    // %09, while UTF-8 bytes stay as they are. The prefix makes ".." an ordinary file name. The
    // last literals are split before the "e" because a hex escape would otherwise take it in as
    // another digit.
    const Case cases[] = {
        {"SyncMemory", "block.SyncMemory"},
        {"syncmemory", "block.syncmemory"},
        {"a/b", "block.a%2Fb"},
        {"a%2Fb", "block.a%252Fb"},
        {"..", "block..."},
        {"", "block."},
        {"tab\there", "block.tab%09here"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "block.Gr\xC3\xBC\xC3\x9F"
         "e"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::syncObjectFileName("block", c.name), c.file) << c.name;
}

TEST(SyncObjectFolder, IsMadePrivateUnderTheRuntimeFolderWithPrivateFiles) {
    RuntimeFolder runtime;
    // This call makes the folder, so its mode can be read on the next line.
    ASSERT_EQ(platform::syncObjectFolder(), runtime.objectFolder());
    EXPECT_EQ(modeOf(runtime.objectFolder()), 0700u);

    ASSERT_TRUE(platform::NamedBlock::open("Private", 16));
    EXPECT_EQ(modeOf(runtime.objectFolder() + "/block.Private"), 0600u);
}

// The file is the user's own, so it is kept with what it holds; only what it
// grants others goes, and the opener is told.
TEST(SyncObjectFolder, AnObjectFileOpenToOthersIsNarrowedAndKeepsItsBytes) {
    RuntimeFolder runtime;
    const std::string file = runtime.objectFolder() + "/block.Shared";
    // Stays open through all rounds, so that every later opening joins this block instead of
    // creating it.
    auto holder = platform::NamedBlock::open("Shared", 16);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->narrowedFrom(), 0u);
    // A mark in the shared bytes: finding it again in each round shows that narrowing did not
    // replace or empty the file.
    holder->bytes()[3] = 0x5A;
    // Not only modes that let others in: 0700 adds execution for the owner and 04600 the
    // set-user-ID bit. Anything other than 0600 is brought back to it and reported.
    for (const mode_t planted : {0666, 0644, 0700, 04600}) {
        ASSERT_EQ(chmod(file.c_str(), planted), 0);
        const auto opened = platform::NamedBlock::open("Shared", 16);
        ASSERT_TRUE(opened) << std::oct << planted;
        EXPECT_EQ(opened->narrowedFrom(), planted) << std::oct << planted;
        EXPECT_EQ(modeOf(file), 0600u) << std::oct << planted;
        EXPECT_FALSE(opened->created());
        EXPECT_EQ(opened->bytes()[3], 0x5A);
    }
}

TEST(SyncObjectFolder, IsRefusedWhenOthersMayEnterIt) {
    RuntimeFolder runtime;
    ASSERT_TRUE(platform::syncObjectFolder());
    // Widened only after the folder was made and accepted, so the refusal comes from the new mode.
    chmod(runtime.objectFolder().c_str(), 0755);

    std::string whyNot;
    EXPECT_FALSE(platform::syncObjectFolder(&whyNot));
    EXPECT_EQ(platform::lastError(), platform::ERROR_ACCESS_DENIED);
    EXPECT_EQ(whyNot, "the folder has mode 0755, which lets others in");
    // The block's opening goes through the same check, so the folder's refusal reaches its callers
    // with the same error.
    EXPECT_FALSE(platform::NamedBlock::open("Private", 16));
    EXPECT_EQ(platform::lastError(), platform::ERROR_ACCESS_DENIED);
}

TEST(SyncObjectFolder, ALinkTheUserMadeToTheirOwnFolderIsFollowed) {
    RuntimeFolder runtime;
    const std::string elsewhere = runtime.path() + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    // The link takes the place of the object folder before anything has made one, so the first use
    // already goes through it.
    std::filesystem::create_directory_symlink(elsewhere, runtime.objectFolder());

    std::string whyNot;
    EXPECT_TRUE(platform::syncObjectFolder(&whyNot)) << whyNot;
    EXPECT_TRUE(platform::NamedBlock::open("Private", 16));
    // Looks in the link's target, which shows that the file was really made there.
    EXPECT_TRUE(std::filesystem::exists(elsewhere + "/" + platform::syncObjectFileName("block", "Private")));
}

TEST(SyncObjectFolder, ALinkInAFolderOthersCanWriteIsRefusedNamingIt) {
    RuntimeFolder runtime;
    const std::string elsewhere = runtime.path() + "/elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    std::filesystem::create_directory_symlink(elsewhere, runtime.objectFolder());
    // Anyone who can write to the parent folder could replace the link, so its target can no
    // longer be taken as the user's own choice. The same link with a private parent is accepted in
    // the test above.
    ASSERT_EQ(chmod(runtime.path().c_str(), 0777), 0);

    std::string whyNot;
    EXPECT_FALSE(platform::syncObjectFolder(&whyNot));
    EXPECT_EQ(platform::lastError(), platform::ERROR_ACCESS_DENIED);
    EXPECT_THAT(whyNot, testing::HasSubstr("the link " + runtime.objectFolder() + " leads to " + elsewhere));
    EXPECT_THAT(whyNot, testing::HasSubstr("another user could have made it"));
    ASSERT_EQ(chmod(runtime.path().c_str(), 0700), 0);
}

TEST(SyncObjectFolder, NeverOpensAnObjectThroughALink) {
    RuntimeFolder runtime;
    ASSERT_TRUE(platform::syncObjectFolder());
    const std::string target = runtime.path() + "/target";
    // The target does not exist. An opening that followed the link could create it, which the last
    // check rules out.
    std::filesystem::create_symlink(target, runtime.objectFolder() + "/block.Linked");

    EXPECT_FALSE(platform::NamedBlock::open("Linked", 16));
    EXPECT_EQ(platform::lastError(), platform::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
