/*
 * Checks how a version is found in a file's bytes, as four numbers after a text marker, and which
 * status comes back when there is none to read.
 */
#include "platform/version/FileVersion.h"
#include "platform/fs/Folders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(FileVersion, ReadsTheMarkerOfAFile) {
    const auto own = platform::readFileVersion(*platform::executablePath());
    ASSERT_EQ(own.status, platform::FileVersionStatus::Read);
    EXPECT_EQ(own.version, (platform::FileVersion{1, 0, 0, 0}));

    testing_support::TempFolder folder;
    // Built at run time, so this test's own file never holds a second marked version.
    const std::string marker = std::string("CORVANTIS-FILE-") + "VERSION:";
    // The first marker is followed by x, not a number, so the search has to go on to the second
    // one. 65535 is the largest number that fits in 16 bits.
    testing_support::writeFile(folder.file("marked"),
                               "junk " + marker + "x " + marker + "2.10.3.65535" + '\0');
    EXPECT_EQ(platform::readFileVersion(folder.file("marked")).version,
              (platform::FileVersion{2, 10, 3, 65535}));
    testing_support::writeFile(folder.file("plain"), "no marker");
    testing_support::writeFile(folder.file("broken"), "junk " + marker + "2.x");
    struct Case {
        const char* file;
        platform::FileVersionStatus status;
    };
    // A file that does not exist counts as one without a version; a marker followed by 2.x is what
    // makes a file unreadable.
    for (const Case& c : {Case{"plain", platform::FileVersionStatus::NoVersionInfo},
                          Case{"missing", platform::FileVersionStatus::NoVersionInfo},
                          Case{"broken", platform::FileVersionStatus::Unreadable}})
        EXPECT_EQ(platform::readFileVersion(folder.file(c.file)).status, c.status) << c.file;
}

} // namespace
