/*
 * Tests the static file and folder helpers of the utilities class on a real temporary folder:
 * splitting paths, creating folders, testing for read and write access, choosing free file names
 * and finding sizes. Most tests write a few files, call a helper and compare its result and its
 * message, then look at the disk to see that test files were removed again. The message is passed
 * by reference and may still hold earlier text, so tests clear it or start a new one where the
 * exact wording counts.
 */
#include "Varlok/CUtilities.h"

#include "platform/fs/Folders.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

using testing::EndsWith;
using testing::HasSubstr;
using testing_support::writeFile;

namespace {

class FilesTest : public testing::Test {
protected:
    testing_support::IsolatedEnvironment env;
    testing_support::TempFolder folder;

    // True for files and folders alike, and independent of the helpers under test.
    static bool exists(const std::string& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0;
    }
};

// A name without a separator lies in the current folder, given as a dot. When the only separator
// is the leading one, nothing stands before it and the result is empty.
TEST(DirPath, IsTheTextBeforeTheLastSeparator) {
    EXPECT_EQ(CUtilities::GetDirPath("/home/user/log.txt"), "/home/user");
    EXPECT_EQ(CUtilities::GetDirPath("log.txt"), ".");
    EXPECT_EQ(CUtilities::GetDirPath("/log.txt"), "");
}

// The search goes up from z: z and y each lack a parent and add one error name, and x is the first
// level that can be made. Creation then goes back down through x, x/y and x/y/z, since a folder
// needs its parent first.
TEST_F(FilesTest, DirectoryExistsCreatesMissingParentsOutermostFirst) {
    const std::string deep = folder.file("x/y/z");
    std::string message;
    ASSERT_TRUE(CUtilities::DirectoryExists(deep, message, true));
    EXPECT_EQ(message, "ERROR_PATH_NOT_FOUND,ERROR_PATH_NOT_FOUND,Directory " + folder.file("x") +
                           " not found, creating...OKDirectory " + folder.file("x/y") +
                           " not found, creating...OKDirectory " + deep + " not found, creating...OK");
    EXPECT_TRUE(exists(deep));
}

// The answer is about whether the path exists, so a plain file counts too. With creation refused,
// the missing path is named and the disk stays as it was.
TEST_F(FilesTest, DirectoryExistsAnswersForFilesAndRefusesToCreateWhenTold) {
    writeFile(folder.file("plain.txt"), "x");
    std::string message;
    EXPECT_TRUE(CUtilities::DirectoryExists(folder.file("plain.txt"), message, false));
    EXPECT_FALSE(CUtilities::DirectoryExists(folder.file("none"), message, false));
    EXPECT_EQ(message, "Directory " + folder.file("none") + " not found, creation disallowed");
    EXPECT_FALSE(exists(folder.file("none")));
}

// A file where a parent folder would be: no folder below it can be had.
TEST_F(FilesTest, DirectoryExistsBelowAFileIsFalseWhateverTheCreation) {
    writeFile(folder.file("plain.txt"), "x");
    for (const bool allowCreate : {false, true}) {
        std::string message;
        EXPECT_FALSE(CUtilities::DirectoryExists(folder.file("plain.txt/a/b"), message, allowCreate));
        EXPECT_EQ(message, "ERROR_PATH_NOT_FOUND,ERROR_PATH_NOT_FOUND,") << allowCreate;
    }
}

// Mode 0400 takes away write permission, and the existing file must keep its content through the
// test. A file that does not exist yet is tried by creating it, and it has to be gone afterwards.
TEST_F(FilesTest, WriteTestJudgesExistingFilesByAttributesAndLeavesNoNewFile) {
    const std::string readOnly = folder.file("ro.txt");
    writeFile(readOnly, "keep");
    chmod(readOnly.c_str(), 0400);
    std::string message;
    EXPECT_FALSE(CUtilities::fileIsWriteable(readOnly, message, true));
    EXPECT_THAT(message, EndsWith("\nFile is not writeable: <" + readOnly + ">"));
    EXPECT_EQ(testing_support::readFile(readOnly), "keep");

    const std::string fresh = folder.file("new.txt");
    message.clear();
    EXPECT_TRUE(CUtilities::fileIsWriteable(fresh, message, true));
    EXPECT_FALSE(exists(fresh));

    EXPECT_FALSE(CUtilities::fileIsWriteable(folder.file("missing/new.txt"), message, false));
    EXPECT_THAT(message, HasSubstr("does not exist"));
}

TEST_F(FilesTest, FolderWriteTestLeavesNoFileBehind) {
    EXPECT_TRUE(CUtilities::IsDirWriteable(folder.path()));
    EXPECT_FALSE(CUtilities::IsDirWriteable(folder.file("missing")));
    EXPECT_FALSE(CUtilities::CanCreateTestFile("relative-folder"));
    // A pattern without a match gives -1, which here proves that no test file was left in the
    // folder.
    EXPECT_EQ(CUtilities::FileSizeBytes(folder.file("testfile_*.txt")), -1);
}

// The next number is one above the highest found, read as hexadecimal: after 9 and a comes b. The
// name ending in junk is no number and is ignored, and an empty folder starts at 1. The result is
// the bare file name, without the folder from the prefix.
TEST_F(FilesTest, NextNumericFileNameCountsInHexadecimal) {
    const std::string prefix = folder.file("testfile_");
    std::string name;
    ASSERT_TRUE(CUtilities::NextNumericFileName(prefix, "txt", name));
    EXPECT_EQ(name, "testfile_1.txt");

    writeFile(prefix + "9.txt", "");
    writeFile(prefix + "a.txt", "");
    writeFile(prefix + "junk.txt", "");
    ASSERT_TRUE(CUtilities::NextNumericFileName(prefix, "txt", name));
    EXPECT_EQ(name, "testfile_b.txt");
}

// Looking for a name does not reserve it, so the test has to write temp_0.txt itself to make the
// next call move on to temp_1.txt. Each stem has its own count, which is why log starts at 0, and
// a null stem means temp.
TEST_F(FilesTest, TempFileNamesAreFreeNamesInThePrivateFolder) {
    const std::string temp = *platform::privateTempFolder();
    struct stat info {};
    ASSERT_EQ(stat(temp.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::string message;
    EXPECT_EQ(CUtilities::getTempFileName(message, nullptr, "txt"), temp + "/temp_0.txt");
    EXPECT_THAT(message, HasSubstr("Successfully test-created then deleted temp file"));
    writeFile(temp + "/temp_0.txt", "");
    EXPECT_EQ(CUtilities::getTempFileName("log", "txt"), temp + "/log_0.txt");
    EXPECT_EQ(CUtilities::getTempFileName(nullptr, "txt"), temp + "/temp_1.txt");
}

// Both files match the pattern and the size is that of a1.bin, 7 bytes, not the sum of 10. A
// folder does not count as an existing file.
TEST_F(FilesTest, SizesAndExistenceFollowTheFirstMatch) {
    writeFile(folder.file("a1.bin"), std::string(7, 'x'));
    writeFile(folder.file("a2.bin"), std::string(3, 'x'));
    EXPECT_EQ(CUtilities::FileSizeBytes(folder.file("a?.bin")), 7);
    EXPECT_EQ(CUtilities::FileSizeBytes(folder.file("missing.bin")), -1);
    EXPECT_TRUE(CUtilities::FileExists(folder.file("a*")));
    EXPECT_FALSE(CUtilities::FileExists(folder.path()));
}

// An empty file is readable, as reading no bytes is not an error. A missing file fails when it is
// opened, whereas a folder gets past that step and fails at the read, so the two messages differ.
TEST_F(FilesTest, ReadTestReportsWhatFailed) {
    writeFile(folder.file("empty.txt"), "");
    std::string message;
    EXPECT_TRUE(CUtilities::fileIsReadable(folder.file("empty.txt"), message, true, nullptr));
    EXPECT_FALSE(CUtilities::fileIsReadable(folder.file("none.txt"), message, true, nullptr));
    EXPECT_THAT(message, HasSubstr("could not open that file for reading"));
    message.clear();
    EXPECT_FALSE(CUtilities::fileIsReadable(folder.path(), message, false, nullptr));
    EXPECT_EQ(message, "\nFailed to read data in input file test");
}

// Runs the class's built-in check of the same helpers, with its log kept in the temporary folder.
TEST_F(FilesTest, SelfTestPasses) {
    CUtilities log("self test", folder.file("log.txt").c_str(), nullptr);
    EXPECT_TRUE(log.TestFileDirWriteableFuncs());
}

} // namespace
