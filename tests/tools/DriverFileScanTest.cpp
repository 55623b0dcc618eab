/*
 * Runs the driver-file scan over a small Windows tree and compares its report with what is left on
 * disk. The DriverScan fixture fills the tree with files of each kind, and its tests go through
 * FTFiles or manualUninstall, which write to a ReportSink over a memory buffer. The DriverScanRoot
 * and DriverScanTimes tests build their own trees, because they change the environment, the
 * folders or the filesystem the scan works on. Removal runs check the disk as well as the report,
 * so a status line alone proves nothing.
 */
#include "tools/DriverTools/DriverFileScan.h"
#include "platform/fs/FindFiles.h"
#include "tests/tools/PeImageBuilder.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/DriverTools/FindAndRemoveFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <regex>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::scanLine;
using testing_support::WindowsTree;
using testing_support::withoutVaryingTimes;

// The leading blank line matters: the expected report quotes the first line with text, "; FTDI
// ports", and then the line with VID_0403. The whole text is 95 bytes, the size the report shows
// for oem7.inf.
const std::string kInfWithVendor = "\r\n; FTDI ports\r\n[Version]\r\nSignature=\"$Windows NT$\"\r\n"
                                   "%USB\\VID_0403&PID_6001.DeviceDesc%\r\nlast\r\n";

// A tree with a file for each way the scan can treat one.
class DriverScan : public ::testing::Test {
protected:
    // The mixed case is deliberate: the masks must match whatever the case, while ftdibus.sys and
    // FTDIBUS.sys stay two names that statusOf can tell apart.
    DriverScan() {
        // The last two numbers are the version, two 16-bit halves each: 0x0002 and 0x0008, then
        // 0x000E and 0x0000, which the report writes as 2.8.14.0.
        tree.write("system32/FTD2XX.dll",
                   testing_support::buildPeImage({false, true, true, 0x00020008, 0x000E0000}));
        tree.write("system32/ftdibus.sys", "driver");
        // Matches the ft* mask but is no driver file by its extension, so it is listed and
        // ignored.
        tree.write("system32/ftnotes.txt", "notes");
        tree.write("system32/Drivers/FTDIBUS.sys", "sys");
        // Without write permission the file is reported with attribute 0x00000001 instead of
        // 0x00000080, and a removal has to clear that first.
        chmod(tree.path("system32/Drivers/FTDIBUS.sys").c_str(), 0444);
        // The folder's own name matches ft*, so the scan goes into it and looks at every file
        // there, readme.txt included.
        tree.write("system32/DriverStore/FileRepository/ftdibus.inf_x86_1234/ftdibus.inf", "inf");
        tree.write("system32/DriverStore/FileRepository/ftdibus.inf_x86_1234/ftdibus.cat", "cat");
        tree.write("system32/DriverStore/FileRepository/ftdibus.inf_x86_1234/readme.txt", "rd");
        // Lies beside the package folder, not in it, to show that numbering runs on after a nested
        // search: the folder's files take 01 to 03 and this one 04.
        tree.write("system32/DriverStore/FileRepository/ftser2k.sys", "ser");
        tree.write("inf/oem7.inf", kInfWithVendor);
        // The companion of oem7.inf. OEM9.INF gets none, so both the present and the absent
        // companion are covered.
        tree.write("inf/oem7.pnf", "pnf");
        tree.write("inf/oem3.inf", "[Version]\r\nother vendor\r\n");
        tree.write("inf/OEM9.INF", "USB\\VID_0403\n");
    }

    // Runs the whole scan into memory and returns the raw report. The label comes back in its
    // first and last lines.
    [[nodiscard]] std::string scan(bool reportOnly) const {
        testing_support::MemoryOutput out;
        ReportSink outSink(out.file(), "the report");
        FTFiles(reportOnly, outSink, "Before call install");
        return out.text();
    }

    // The status the report gives the file of that name.
    [[nodiscard]] static std::string statusOf(const std::string& report, const std::string& name) {
        // Group 1 is the status, either a text between double asterisks or "ignoring". The two
        // digits keep companion lines out, as those carry a path and no number, and the space
        // after the name stops a match on a longer name. The first match wins, so a name asked for
        // should occur once in the tree.
        const std::regex line("FindAndRemoveFiles: (\\*\\* [^*]+ \\*\\*|ignoring) +\\d\\d " + name + " ");
        std::smatch match;
        return std::regex_search(report, match, line) ? match[1].str() : "(not reported)";
    }

    // Made anew for each test, so a removal in one cannot affect the next.
    WindowsTree tree;
};

// Compares the complete report, which also fixes the order of the folders, the order of the files
// within them and the column widths.
TEST_F(DriverScan, ReportOnlyWritesEveryLineAndChangesNothing) {
    const std::string w = tree.windir();
    // Write and access times are the fixed ones of the tree's files. The creation time and the
    // time of the run differ from run to run, so placeholders take their place before the
    // comparison.
    const std::string times = "Write/Access/Create: 2021/03/04 05:06:07 2022/01/02 03:04:05 <created>]";
    const std::string wouldDelete = "** WOULD DELETE **";
    // Capitals sort before small letters here, so OEM9.INF is 01, before oem3.inf and oem7.inf.
    // The companion's name is built in small letters, oem9.pnf for OEM9.INF, and a report-only run
    // lists it although no such file exists.
    const std::string expected =
        "<now> FTFiles begin Before call install - Reporting only\n"
        "FTFiles: environment windir is [" +
        w +
        "]\n"
        "FindAndRemoveFiles: folder: " +
        w + "/system32 files: ft* {\n" +
        scanLine(wouldDelete,
                 "01 FTD2XX.dll      ver: 2.8.14.0        [attr: 0x00000080 hi/lo:        0      692 " +
                     times) +
        "\n" +
        scanLine(wouldDelete,
                 "02 ftdibus.sys     ver: none            [attr: 0x00000080 hi/lo:        0        6 " +
                     times) +
        "\n" +
        scanLine("ignoring",
                 "03 ftnotes.txt     ver: none            [attr: 0x00000080 hi/lo:        0        5 " +
                     times) +
        "\n"
        "No files - Search completed.\n"
        "FindAndRemoveFiles: folder: " +
        w +
        "/system32 files: ft* exit }\n"
        "FindAndRemoveFiles: folder: " +
        w + "/system32/Drivers files: ft* {\n" +
        scanLine(wouldDelete,
                 "01 FTDIBUS.sys     ver: none            [attr: 0x00000001 hi/lo:        0        3 " +
                     times) +
        "\n"
        "No files - Search completed.\n"
        "FindAndRemoveFiles: folder: " +
        w +
        "/system32/Drivers files: ft* exit }\n"
        "FindAndRemoveFiles: folder: " +
        w +
        "/system32/DriverStore/FileRepository files: ft* {\n"
        "FindAndRemoveFiles: folder: " +
        w + "/system32/DriverStore/FileRepository/ftdibus.inf_x86_1234 files: * {\n" +
        scanLine(wouldDelete,
                 "01 ftdibus.cat     ver: none            [attr: 0x00000080 hi/lo:        0        3 " +
                     times) +
        "\n" +
        scanLine(wouldDelete,
                 "02 ftdibus.inf     ver: none            [attr: 0x00000080 hi/lo:        0        3 " +
                     times) +
        "\n" +
        scanLine("ignoring",
                 "03 readme.txt      ver: none            [attr: 0x00000080 hi/lo:        0        2 " +
                     times) +
        "\n"
        "No files - Search completed.\n"
        "FindAndRemoveFiles: folder: " +
        w + "/system32/DriverStore/FileRepository/ftdibus.inf_x86_1234 files: * exit }\n" +
        scanLine(wouldDelete,
                 "04 ftser2k.sys     ver: none            [attr: 0x00000080 hi/lo:        0        3 " +
                     times) +
        "\n"
        "No files - Search completed.\n"
        "FindAndRemoveFiles: folder: " +
        w +
        "/system32/DriverStore/FileRepository files: ft* exit }\n"
        "FindAndRemoveFiles: folder: " +
        w + "/inf files: oem*.inf {\n" +
        scanLine(wouldDelete,
                 "01 OEM9.INF        ver: none            [attr: 0x00000080 hi/lo:        0       13 " +
                     times + "\nUSB\\VID_0403\nUSB\\VID_0403") +
        "\n" + scanLine(wouldDelete, "   " + w + "/inf/oem9.pnf") + "\n" +
        scanLine("ignoring",
                 "02 oem3.inf        ver: none            [attr: 0x00000080 hi/lo:        0       25 " +
                     times) +
        "\n" +
        scanLine(wouldDelete,
                 "03 oem7.inf        ver: none            [attr: 0x00000080 hi/lo:        0       95 " +
                     times + "\n; FTDI ports\n%USB\\VID_0403&PID_6001.DeviceDesc%") +
        "\n" + scanLine(wouldDelete, "   " + w + "/inf/oem7.pnf") +
        "\n"
        "No files - Search completed.\n"
        "FindAndRemoveFiles: folder: " +
        w +
        "/inf files: oem*.inf exit }\n"
        "FTFiles: completed Before call install\n";
    EXPECT_EQ(withoutVaryingTimes(scan(true)), expected);

    // One plain match and one companion stand for the files that a removal would have taken.
    EXPECT_TRUE(tree.exists("system32/FTD2XX.dll"));
    EXPECT_TRUE(tree.exists("inf/oem7.pnf"));
    struct stat info {};
    ASSERT_EQ(stat(tree.path("system32/Drivers/FTDIBUS.sys").c_str(), &info), 0);
    // A report-only run must not clear the read-only state either, which a check for existence
    // alone would miss.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

// Checks the status and the disk separately for each file, so a deletion that is reported but not
// done fails, and so does one done but not reported.
TEST_F(DriverScan, RemovalDeletesTheMatchesAndTheirCompanions) {
    const std::string report = scan(false);
    const struct {
        const char* name;
        const char* file;
        const char* status;
        bool remains;
    } cases[] = {
        {"FTD2XX.dll", "system32/FTD2XX.dll", "** DELETED **", false},
        {"ftdibus.sys", "system32/ftdibus.sys", "** DELETED **", false},
        {"ftnotes.txt", "system32/ftnotes.txt", "ignoring", true},
        // Read-only: its attribute is cleared before the delete.
        {"FTDIBUS.sys", "system32/Drivers/FTDIBUS.sys", "** DELETED **", false},
        {"ftdibus.cat", "system32/DriverStore/FileRepository/ftdibus.inf_x86_1234/ftdibus.cat",
         "** DELETED **", false},
        {"readme.txt", "system32/DriverStore/FileRepository/ftdibus.inf_x86_1234/readme.txt", "ignoring",
         true},
        {"oem3.inf", "inf/oem3.inf", "ignoring", true},
        {"oem7.inf", "inf/oem7.inf", "** DELETED **", false},
        {"OEM9.INF", "inf/OEM9.INF", "** DELETED **", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statusOf(report, c.name), c.status) << c.name;
        EXPECT_EQ(tree.exists(c.file), c.remains) << c.file;
    }
    EXPECT_FALSE(tree.exists("inf/oem7.pnf"));
    // A companion has its own status line, with three spaces and the full path where a numbered
    // file has its number and name.
    EXPECT_NE(report.find(scanLine("** DELETED **", "   " + tree.path("inf/oem7.pnf")) + "\n"),
              std::string::npos);
    // A companion that does not exist fails to delete, and writes no code line.
    EXPECT_NE(report.find(scanLine("** DELETE FAILED **", "   " + tree.path("inf/oem9.pnf")) + "\n"),
              std::string::npos);
    // Looks through the whole report, so it also shows that no numbered file failed to delete.
    EXPECT_EQ(report.find("delete file failed code"), std::string::npos);
}

// Makes a file or folder one that nobody, root included, may change, for
// the object's lifetime; false when the filesystem cannot.
class Unchangeable {
public:
    // Whether the flag could be set is kept rather than thrown, so that the test can skip itself.
    explicit Unchangeable(std::string path) : m_path(std::move(path)) { m_active = setFlag(true); }
    // The flag has to go before the tree is removed, or the folder could not be deleted. Locals of
    // a test body are destroyed before the fixture's tree, which gives that order.
    ~Unchangeable() {
        if (m_active)
            setFlag(false);
    }
    [[nodiscard]] bool active() const { return m_active; }

private:
    // Reads the present flags first, because setting them replaces the whole set, and changes just
    // the immutable bit. Returns false when opening, reading or setting fails.
    bool setFlag(bool on) const {
        // Read access is enough for these calls, works for folders too and is still granted on an
        // immutable file, so the destructor can open it again.
        const int fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            close(fd);
        return done;
    }

    std::string m_path;
    // True only when this object set the flag; the destructor then clears it.
    bool m_active = false;
};

// Makes the two steps of a removal fail one at a time. An immutable folder lets the attributes of
// setup.inf change but not its entry go, so the delete fails; an immutable file already refuses
// the change of attributes.
TEST_F(DriverScan, AFailedStepIsReportedWithItsCode) {
    // The folder is named like an INF file, so the oem*.inf search goes into it.
    tree.write("inf/oem5.inf/setup.inf", "VID_0403\n");
    tree.write("system32/Drivers/FTLang.dll", "lang");
    const std::string folder = tree.path("inf/oem5.inf");
    const std::string file = tree.path("system32/Drivers/FTLang.dll");
    const Unchangeable lockedFolder(folder);
    const Unchangeable lockedFile(file);
    // Setting the flag needs a filesystem that supports it and a privilege that ordinary users
    // lack.
    if (!lockedFolder.active() || !lockedFile.active())
        GTEST_SKIP() << "cannot make files unchangeable here";
    const std::string report = scan(false);
    // Code 5 is the Win32 "access denied". The code line gives the full path, while the status
    // line gives the bare name.
    EXPECT_NE(report.find("\ndelete file failed code 5: " + folder + "/setup.inf\n"), std::string::npos);
    EXPECT_EQ(statusOf(report, "setup.inf"), "** DELETE FAILED **");
    EXPECT_NE(report.find("\nSetFileAttributes file failed code 5: " + file + "\n"), std::string::npos);
    EXPECT_EQ(statusOf(report, "FTLang.dll"), "** SetFileAttributes FAILED **");
    EXPECT_TRUE(tree.exists("inf/oem5.inf/setup.inf"));
}

// A folder that matches oem*.inf is searched with the mask *, so README is examined although its
// name fits no INF mask. With no dot to end a number, the companion's name cannot be formed: the
// scan says so and still lists README for deletion.
TEST_F(DriverScan, AnInfFolderIsSearchedWholeAndANameWithoutDotHasNoCompanion) {
    tree.write("inf/oem5.inf/README", "VID_0403\n");
    const std::string report = scan(true);
    EXPECT_NE(report.find("files: * {\nFailed to get OEMInf file number\n"), std::string::npos);
    EXPECT_EQ(statusOf(report, "README"), "** WOULD DELETE **");
}

// manualUninstall shares the scan with FTFiles but frames it differently, so only the start and
// the end of the report are compared.
TEST_F(DriverScan, TheConsoleFlavourHasNoLabelAndNoEndLine) {
    testing_support::MemoryOutput out;
    ReportSink outSink(out.file(), "the report");
    manualUninstall(true, outSink);
    const std::string report = withoutVaryingTimes(out.text());
    // A search backwards from position 0 can match only there, so the result 0 means that the
    // report starts with this text.
    EXPECT_EQ(report.rfind("<now> manualUninstall - Reporting only\n"
                           "manualUninstall: environment windir is [" +
                               tree.windir() + "]\n",
                           0),
              0u);
    const std::string lastLine =
        "FindAndRemoveFiles: folder: " + tree.path("inf") + " files: oem*.inf exit }\n";
    // The closing line of the last folder must be the very end, with no "completed" line after it.
    EXPECT_EQ(report.substr(report.size() - lastLine.size()), lastLine);
}

// Runs in removal mode, so a scan that went ahead in spite of the bad folder would show as a lost
// file.
TEST(DriverScanRoot, AMissingOrRelativeWindirIsNeverScanned) {
    WindowsTree tree;
    tree.write("system32/FTD2XX.dll", "x");
    const struct {
        const char* windir;
        const char* line;
    } cases[] = {
        {nullptr, "Unable to obtain window directory from environment\n"},
        {"Windows", "FTFiles: environment windir [Windows] is no full path of a folder - nothing scanned\n"},
    };
    // The tree has already put its own folder in the environment; each case replaces that value or
    // takes it away.
    for (const auto& c : cases) {
        if (c.windir)
            setenv("windir", c.windir, 1);
        else
            unsetenv("windir");
        testing_support::MemoryOutput out;
        ReportSink outSink(out.file(), "the report");
        FTFiles(false, outSink, "L");
        // The opening and closing lines are written even though nothing is scanned between them.
        EXPECT_EQ(withoutVaryingTimes(out.text()),
                  std::string("<now> FTFiles begin L - *** REMOVING FILES ***\n") + c.line +
                      "FTFiles: completed L\n");
    }
    EXPECT_TRUE(tree.exists("system32/FTD2XX.dll"));
}

// Covers a link to a file, a link to a folder that matches the mask, and a link in place of a
// folder that the scan starts from.
TEST(DriverScanRoot, LinksAreNeverFollowed) {
    WindowsTree tree;
    const std::string target = tree.outside("FTD2XX.dll");
    testing_support::writeFile(target, "keep");
    std::filesystem::create_directories(tree.outside("folder"));
    testing_support::writeFile(tree.outside("folder/FTD2XX.sys"), "keep");
    symlink(target.c_str(), tree.path("system32/FTD2XX.dll").c_str());
    symlink(tree.outside("folder").c_str(), tree.path("system32/ftfolder").c_str());
    // Removes only an empty folder, which makes room for the link of the same name.
    std::filesystem::remove(tree.path("system32/Drivers"));
    symlink(tree.outside("folder").c_str(), tree.path("system32/Drivers").c_str());

    testing_support::MemoryOutput out;
    ReportSink outSink(out.file(), "the report");
    FTFiles(false, outSink, "L");
    const std::string report = out.text();
    // A link named like a driver file goes, as itself; what it points to stays.
    EXPECT_FALSE(tree.exists("system32/FTD2XX.dll"));
    EXPECT_EQ(testing_support::readFile(target), "keep");
    // The attribute 0x00000400 is the Windows mark for a reparse point. The version stays blank
    // instead of "none", as it does for every link listed here.
    EXPECT_NE(report.find("01 FTD2XX.dll      ver:                 [attr: 0x00000400"), std::string::npos);
    // The linked folder takes a number like a file, where a real folder would be opened and
    // searched.
    EXPECT_NE(report.find("02 ftfolder        ver:                 [attr: 0x00000400"), std::string::npos);
    EXPECT_NE(report.find("FindAndRemoveFiles: folder " + tree.path("system32/Drivers") +
                          " is a link or on another filesystem - not searched\n"),
              std::string::npos);
    // Two links lead to this file, ftfolder and Drivers, so its survival shows that neither was
    // followed.
    EXPECT_EQ(testing_support::readFile(tree.outside("folder/FTD2XX.sys")), "keep");
}

// Calls FindAndRemoveFiles directly, so that the settings can name a device the tree is not on. No
// second filesystem has to be mounted.
TEST(DriverScanRoot, AFolderOnAnotherFilesystemIsNotSearched) {
    WindowsTree tree;
    tree.write("system32/FTD2XX.dll", "x");
    platform::FoundFile root;
    ASSERT_TRUE(platform::statPath(tree.windir(), root));
    testing_support::MemoryOutput out;
    ReportSink report(out.file(), "the report");
    // One more than the tree's own device number, so the folder can never match it.
    const ScanSettings elsewhere{report, false, false, root.device + 1};
    EXPECT_EQ(FindAndRemoveFiles(elsewhere, tree.path("system32"), "ft*", ""), 0);
    EXPECT_TRUE(tree.exists("system32/FTD2XX.dll"));
    EXPECT_NE(out.text().find(" is a link or on another filesystem - not searched\n"), std::string::npos);
}

// The same file goes through both flavours of the report, which treat a date they cannot show in
// different ways.
TEST(DriverScanTimes, ADateBefore1900IsTimeZeroInTheLogAndEmptyOnTheConsole) {
    // Only a memory filesystem keeps dates that early.
    if (access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no /dev/shm";
    WindowsTree tree("/dev/shm");
    tree.write("system32/FTD2XX.sys", "x", -3786825600); // 1850/01/01
    struct stat info {};
    ASSERT_EQ(stat(tree.path("system32/FTD2XX.sys").c_str(), &info), 0);
    // A filesystem may store another date than the one asked for without failing, so the stored
    // one is read back first.
    if (info.st_mtime != -3786825600)
        GTEST_SKIP() << "the filesystem cannot keep a date before 1900";

    testing_support::MemoryOutput log;
    ReportSink logSink(log.file(), "the report");
    FTFiles(true, logSink, "L");
    // Time zero is written out as 1970/01/01 00:00:00, and the access time after it is unaffected.
    EXPECT_NE(log.text().find("Write/Access/Create: 1970/01/01 00:00:00 2022/01/02 03:04:05 "),
              std::string::npos);
    // The scan read the file meanwhile: only the write time is known still.
    testing_support::MemoryOutput console;
    ReportSink consoleSink(console.file(), "the report");
    manualUninstall(true, consoleSink);
    // An empty write time leaves the space before it and the one after it side by side.
    EXPECT_NE(console.text().find("Write/Access/Create:  "), std::string::npos);
}

} // namespace
