#include "platform/version/FileVersion.h"
#include "platform/fs/Folders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(FileVersion, ReadsTheMarkerOfAFile) {
    const auto own = platform::readFileVersion(*platform::executablePath());
    ASSERT_TRUE(own);
    EXPECT_EQ(*own, (platform::FileVersion{1, 0, 0, 0}));

    testing_support::TempFolder folder;
    // Built at run time, so this test's own file never holds a second marked version.
    const std::string marker = std::string("CORVANTIS-FILE-") + "VERSION:";
    testing_support::writeFile(folder.file("marked"),
                               "junk " + marker + "x " + marker + "2.10.3.65535" + '\0');
    EXPECT_EQ(platform::readFileVersion(folder.file("marked")), (platform::FileVersion{2, 10, 3, 65535}));
    testing_support::writeFile(folder.file("plain"), "no marker");
    EXPECT_FALSE(platform::readFileVersion(folder.file("plain")));
    EXPECT_FALSE(platform::readFileVersion(folder.file("missing")));
}

} // namespace
