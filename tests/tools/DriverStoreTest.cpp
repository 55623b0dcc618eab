/*
 * Exercises the emulated driver store on a temporary Windows tree and an install folder holding
 * driver packages. The fixture's install and uninstall pass fixed flags and return the Win32 code,
 * and the tests then read the repository, the INF folder and the source list from disk. Between
 * them they cover refusals, a full install and removal, the numbering of INF copies and the list
 * of source folders.
 */
#include "platform/driverstore/EmulatedDriverStore.h"
#include "platform/errors/Win32Errors.h"
#include "tests/tools/ToolTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace ds = platform::driverstore;
using testing_support::InstallFolder;
using testing_support::readFile;
using testing_support::WindowsTree;
using testing_support::writeFile;

constexpr DWORD kInstallFlags = ds::DRIVER_PACKAGE_FORCE | ds::DRIVER_PACKAGE_LEGACY_MODE;
constexpr DWORD kUninstallFlags = ds::DRIVER_PACKAGE_FORCE | ds::DRIVER_PACKAGE_DELETE_FILES;

class DriverStore : public ::testing::Test {
protected:
    // needReboot starts as true, so the check also shows that the store sets it to false, for
    // refused packages as well.
    [[nodiscard]] DWORD install(const std::string& inf) {
        bool needReboot = true;
        const DWORD result = store.InstallPackage(inf, kInstallFlags, needReboot);
        EXPECT_FALSE(needReboot);
        return result;
    }
    [[nodiscard]] DWORD uninstall(const std::string& inf) {
        bool needReboot = true;
        return store.UninstallPackage(inf, kUninstallFlags, needReboot);
    }
    // Counts direct entries only. A folder that cannot be opened gives the end iterator and so 0,
    // which lets a store that was never filled count as empty.
    [[nodiscard]] std::size_t entriesIn(const std::string& folder) const {
        std::error_code ignored;
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder, ignored),
                                                      std::filesystem::directory_iterator()));
    }

    WindowsTree tree;
    InstallFolder install_;
    // Built from the environment, so it must stay below the tree, which sets that up.
    ds::EmulatedDriverStore store = ds::EmulatedDriverStore::FromEnvironment();
    const std::string port = install_.drivers() + "/ftdiport.inf";
};

// Each path breaks one rule, and the distinct codes show which check refused it.
TEST_F(DriverStore, InstallRefusesWhatDifxRefuses) {
    writeFile(install_.drivers() + "/unsigned.inf", "[Version]\r\n");
    writeFile(install_.drivers() + "/nocat.inf", "CatalogFile.NT = missing.cat ; comment\r\n");
    writeFile(install_.drivers() + "/escape.inf", "CatalogFile=../ftdiport.cat\r\n");
    tree.write("inf/oem4.inf", InstallFolder::infText("ftdiport"));
    // The long path is a slash and 259 letters, 260 characters in all. The three faulty INF files
    // name no catalogue, one that is absent, and one outside their own folder.
    const struct {
        std::string inf;
        DWORD result;
    } cases[] = {
        {"", platform::ERROR_INVALID_PARAMETER},
        {"Drivers/ftdiport.inf", platform::ERROR_INVALID_NAME},
        {"/" + std::string(259, 'x'), platform::ERROR_FILENAME_EXCED_RANGE},
        {install_.drivers() + "/absent.inf", platform::ERROR_FILE_NOT_FOUND},
        {tree.path("inf/oem4.inf"), ds::ERROR_CANT_ACCESS_FILE},
        {install_.drivers() + "/unsigned.inf", ds::TRUST_E_NOSIGNATURE},
        {install_.drivers() + "/nocat.inf", ds::CRYPT_E_FILE_ERROR},
        {install_.drivers() + "/escape.inf", ds::ERROR_INVALID_CATALOG_DATA},
    };
    for (const auto& c : cases)
        EXPECT_EQ(install(c.inf), c.result) << c.inf;
    // A refused package must leave nothing behind in the repository.
    EXPECT_EQ(entriesIn(store.RepositoryFolder()), 0u);

    // A good INF is refused too when the Windows folder is no full path.
    ds::EmulatedDriverStore nowhere("relative/Windows");
    bool needReboot = false;
    EXPECT_EQ(nowhere.InstallPackage(port, kInstallFlags, needReboot), platform::ERROR_BAD_ENVIRONMENT);
    EXPECT_EQ(store.InstallPackage(port, 0x100, needReboot), platform::ERROR_INVALID_PARAMETER);
}

// Follows one package through its life: unknown, installed, installed again, removed, unknown
// again.
TEST_F(DriverStore, APackageGoesInWholeAndComesOutWhole) {
    EXPECT_EQ(uninstall(port), ds::ERROR_DRIVER_PACKAGE_NOT_IN_STORE);
    ASSERT_EQ(install(port), 0u);
    ASSERT_EQ(entriesIn(store.RepositoryFolder()), 1u);
    const auto package = std::filesystem::directory_iterator(store.RepositoryFolder())->path();
    // Only the start of the folder's name is compared, as the rest is the store's own choice.
    EXPECT_EQ(package.filename().string().rfind("ftdiport.inf_", 0), 0u);
    EXPECT_EQ(readFile(package / "ftdiport.inf"), InstallFolder::infText("ftdiport"));
    EXPECT_EQ(readFile(package / "ftdiport.cat"), "catalogue of ftdiport");
    EXPECT_EQ(readFile(tree.path("inf/oem0.inf")), InstallFolder::infText("ftdiport"));
    EXPECT_EQ(readFile(tree.path("inf/oem0.pnf")), "SourceMediaLocation=" + install_.drivers() + "\n");
    // Installed again, nothing is doubled.
    ASSERT_EQ(install(port), 0u);
    EXPECT_EQ(entriesIn(store.RepositoryFolder()), 1u);
    // The two entries are oem0.inf and oem0.pnf; a second install that took a new number would
    // make four.
    EXPECT_EQ(entriesIn(store.InfFolder()), 2u);

    EXPECT_EQ(uninstall(port), 0u);
    EXPECT_EQ(entriesIn(store.RepositoryFolder()), 0u);
    EXPECT_EQ(entriesIn(store.InfFolder()), 0u);
    EXPECT_EQ(uninstall(port), ds::ERROR_DRIVER_PACKAGE_NOT_IN_STORE);
    // An INF that does not exist gets another code than one that exists but was never installed.
    EXPECT_EQ(uninstall(install_.drivers() + "/absent.inf"), platform::ERROR_FILE_NOT_FOUND);
}

// Number 0 is taken by another INF. A lone oem1.pnf does not make 1 taken, so the copy becomes
// oem1.inf and the old companion is overwritten.
TEST_F(DriverStore, AnInfCopyTakesTheFirstFreeNumberOnce) {
    tree.write("inf/oem0.inf", "someone else's");
    tree.write("inf/oem1.pnf", "stale");
    const std::string bus = install_.drivers() + "/ftdibus.inf";
    ASSERT_EQ(store.CopyOemInf(bus, install_.drivers(), ds::SPOST_PATH, 0), 0u);
    // The second copy finds its own content under number 1 and takes no new one, hence three
    // entries below.
    ASSERT_EQ(store.CopyOemInf(bus, install_.drivers(), ds::SPOST_PATH, 0), 0u);
    EXPECT_EQ(readFile(tree.path("inf/oem0.inf")), "someone else's");
    EXPECT_EQ(readFile(tree.path("inf/oem1.inf")), InstallFolder::infText("ftdibus"));
    EXPECT_EQ(readFile(tree.path("inf/oem1.pnf")), "SourceMediaLocation=" + install_.drivers() + "\n");
    EXPECT_EQ(entriesIn(store.InfFolder()), 3u);

    EXPECT_EQ(store.CopyOemInf(install_.drivers() + "/absent.inf", install_.drivers(), ds::SPOST_PATH, 0),
              platform::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(store.CopyOemInf("ftdibus.inf", install_.drivers(), ds::SPOST_PATH, 0),
              platform::ERROR_INVALID_PARAMETER);
    // A line break in the folder would put a second line into the .pnf file, so it is refused.
    EXPECT_EQ(store.CopyOemInf(bus, install_.drivers() + "\nPath=/etc", ds::SPOST_PATH, 0),
              platform::ERROR_INVALID_PARAMETER);
}

// One folder a line, in the order first added; adding one again changes nothing. A path with a
// line break would read back as two entries.
TEST_F(DriverStore, TheSourceListHoldsEachFolderOnce) {
    ASSERT_EQ(store.AddToSourceList(ds::SRCLIST_SYSTEM, install_.drivers()), 0u);
    ASSERT_EQ(store.AddToSourceList(ds::SRCLIST_SYSTEM, "/opt/other/Drivers"), 0u);
    ASSERT_EQ(store.AddToSourceList(ds::SRCLIST_SYSTEM, install_.drivers()), 0u);
    EXPECT_EQ(readFile(store.SourceListPath()), install_.drivers() + "\n/opt/other/Drivers\n");
    EXPECT_EQ(store.AddToSourceList(ds::SRCLIST_SYSTEM, "/a\n/b"), platform::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(store.AddToSourceList(ds::SRCLIST_SYSTEM, "Drivers"), platform::ERROR_INVALID_PARAMETER);
}

} // namespace
