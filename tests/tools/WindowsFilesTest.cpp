/*
 * Checks on real files in temporary folders how Windows rules for names, links and attributes are
 * kept on Linux, and which text GetFileVersionString gives. The file rules are tested through
 * platform functions that answer with Win32 error codes, 0 for success. The version tests write
 * images from buildPeImage, whole or cut short, and compare the text.
 */
#include "platform/errors/Win32Errors.h"
#include "platform/fs/FileAttributes.h"
#include "platform/fs/FindFiles.h"
#include "platform/version/PeVersionResource.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/PeImageBuilder.h"
#include "tools/DriverTools/FileVersionText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::TempFolder;
using testing_support::writeFile;

TEST(WindowsNames, ASearchCanIgnoreLetterCase) {
    TempFolder folder;
    writeFile(folder.file("OEM12.PNF"), "p");
    writeFile(folder.file("FtClean.EXE"), "e");
    // The second value says whether a link is followed to its target.
    const platform::FindOptions ignoring{platform::NameCase::ignored, true};

    const platform::FindResult byPattern = platform::findFiles(folder.file("ft*.exe"), ignoring);
    ASSERT_EQ(byPattern.matches.size(), 1u);
    EXPECT_EQ(byPattern.matches[0].name, "FtClean.EXE");
    // A plain name is found in another case too, under the name the folder gives it.
    const platform::FindResult byName = platform::findFiles(folder.file("oem12.pnf"), ignoring);
    ASSERT_EQ(byName.matches.size(), 1u);
    EXPECT_EQ(byName.matches[0].name, "OEM12.PNF");

    // Without options the case counts, so the same patterns find nothing.
    EXPECT_EQ(platform::findFiles(folder.file("ft*.exe")).error, platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::findFiles(folder.file("oem12.pnf")).error, platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::findFiles(folder.file("none.pnf"), ignoring).error, platform::ERROR_FILE_NOT_FOUND);
}

TEST(WindowsNames, ALinkIsDescribedAsItselfWhenAsked) {
    TempFolder folder;
    // Four bytes, so that a size of 4 shows that the link was followed.
    writeFile(folder.file("target"), "1234");
    symlink(folder.file("target").c_str(), folder.file("link").c_str());
    platform::FoundFile followed, itself;
    ASSERT_TRUE(platform::statPath(folder.file("link"), followed));
    ASSERT_TRUE(platform::statPath(folder.file("link"), itself, {platform::NameCase::exact, false}));
    EXPECT_FALSE(followed.isLink);
    EXPECT_EQ(followed.size, 4u);
    EXPECT_TRUE(itself.isLink);
    EXPECT_EQ(platform::attributesOf(itself), platform::FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST(WindowsAttributes, ReadOnlyIsClearedBeforeADeleteCanWork) {
    TempFolder folder;
    const std::string file = folder.file("FTDIBUS.sys");
    writeFile(file, "x");
    // Linux lets the owner of a folder delete a read-only file in it, so the refusal below has to
    // come from deleteFile itself.
    chmod(file.c_str(), 0444);
    platform::FoundFile found;
    ASSERT_TRUE(platform::statPath(file, found));
    EXPECT_EQ(platform::attributesOf(found), platform::FILE_ATTRIBUTE_READONLY);
    // As on Windows, also for a caller the system would let through.
    EXPECT_EQ(platform::deleteFile(file), platform::ERROR_ACCESS_DENIED);
    EXPECT_EQ(platform::setFileAttributes(file, platform::FILE_ATTRIBUTE_NORMAL), 0u);
    EXPECT_EQ(platform::deleteFile(file), 0u);
    EXPECT_EQ(platform::deleteFile(file), platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::setFileAttributes(file, platform::FILE_ATTRIBUTE_NORMAL),
              platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(platform::deleteFile(folder.path()), platform::ERROR_ACCESS_DENIED);
}

TEST(WindowsAttributes, ALinkIsRemovedAsItselfAndItsTargetKeepsItsMode) {
    TempFolder folder;
    writeFile(folder.file("target"), "x");
    chmod(folder.file("target").c_str(), 0444);
    symlink(folder.file("target").c_str(), folder.file("link").c_str());
    // If this followed the link, the target's 0444 would gain write permission; the mode is read
    // next to show that it did not.
    EXPECT_EQ(platform::setFileAttributes(folder.file("link"), platform::FILE_ATTRIBUTE_NORMAL), 0u);
    struct stat info {};
    ASSERT_EQ(stat(folder.file("target").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    // Works although the target is read-only, as only the link's own attributes count.
    EXPECT_EQ(platform::deleteFile(folder.file("link")), 0u);
    EXPECT_EQ(access(folder.file("target").c_str(), F_OK), 0);
}

TEST(FileVersionText, ComesFromThePeVersionResource) {
    TempFolder folder;
    using testing_support::buildPeImage;
    // The first two images trace the split into 16-bit halves: 0x00020008 gives 2.8 and 0x000E0003
    // gives 14.3, while 0xFFFF must print as 65535, not -1. The cut at 0x230 leaves 0x30 bytes of
    // the section, two of its three tables; the one at 0x260 leaves 8 bytes of the version block.
    const struct {
        const char* name;
        std::string bytes;
        const char* text;
    } cases[] = {
        {"v32.dll", buildPeImage({false, true, true, 0x00020008, 0x000E0003}), "2.8.14.3"},
        {"v64.sys", buildPeImage({true, true, true, 0x0001FFFF, 0x00000000}), "1.65535.0.0"},
        {"icon.dll", buildPeImage({false, false, true, 0, 0}), "none"},
        {"nofixed.dll", buildPeImage({false, true, false, 0, 0}), ""},
        {"cut.dll", buildPeImage({false, true, true, 1, 1}).substr(0, 0x230), "none"},
        // The block is found but the file ends inside it.
        {"short.dll", buildPeImage({false, true, true, 1, 1}).substr(0, 0x260),
         "[no versioninfo - GetFileVersionInfo failed]"},
        {"text.inf", "[Version]\r\n", "none"},
        {"empty.cat", "", "none"},
        {"MZonly.exe", "MZ", "none"},
    };
    for (const auto& c : cases) {
        writeFile(folder.file(c.name), c.bytes);
        // New for each case, since the empty result comes about by assigning nothing.
        std::string text;
        GetFileVersionString(folder.file(c.name), text);
        EXPECT_EQ(text, c.text) << c.name;
    }
    std::string missing;
    GetFileVersionString(folder.file("missing.dll"), missing);
    EXPECT_EQ(missing, "Unexpected error");
}

TEST(FileVersionText, APathOf260CharactersOrMoreIsLeftEmpty) {
    std::string text = "kept";
    // The slash makes it 260 characters, the first length refused, and "kept" shows that the text
    // was not touched. One character fewer passes the length check and ends in the error for a
    // file that cannot be read.
    GetFileVersionString("/" + std::string(259, 'a'), text);
    EXPECT_EQ(text, "kept");
    GetFileVersionString("/" + std::string(258, 'a'), text);
    EXPECT_EQ(text, "Unexpected error");
}

} // namespace
