/*
 * Checks how paths are split into folder and module name, and joined, with the slash as the only
 * separator.
 */
#include "platform/fs/PathPolicy.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    bool full;
    const char* dir;
    const char* module;
};

TEST(PathPolicy, ReadsPathsTheLinuxWay) {
    // Only the last extension is cut, and a dot at the start of a name begins none. A backslash is
    // an ordinary character, so the Windows path is one relative name in the folder ".".
    const PathCase cases[] = {
        {"/usr/lib/corvantis/Zorelo", true, "/usr/lib/corvantis", "Zorelo"},
        {"/opt/suite/Quorlan.bin", true, "/opt/suite", "Quorlan"},
        {"/opt/suite/archive.tar.gz", true, "/opt/suite", "archive.tar"},
        {"/home/user/.hidden", true, "/home/user", ".hidden"},
        {"Lodrun", false, ".", "Lodrun"},
        {"relative/dir/log.txt", false, "relative/dir", "log"},
        {"C:\\Program Files\\Zorelo.exe", false, ".", "C:\\Program Files\\Zorelo"},
        {"", false, ".", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(platform::isFullPath(c.path), c.full) << c.path;
        EXPECT_EQ(platform::dirPath(c.path), c.dir) << c.path;
        EXPECT_EQ(platform::moduleName(c.path), c.module) << c.path;
    }
    EXPECT_EQ(platform::joinPath("/a", "b"), "/a/b");
}

} // namespace
