/*
 * Checks address look-up against real SQLite files that hold an rtree of areas. The first fixture
 * runs kLayout into a temporary file and opens a probe on it, and its tests ask for positions
 * either directly or through ResolveAddress. The other tests cover opening alone: by path with a
 * missing or empty file, and through the registry value that names the file.
 */
#include "LODRUN/document/AddressProbeOrder.h"
#include "LODRUN/document/SerialKeyName.h"
#include "LODRUN/document/SqliteAddressProbe.h"
#include "Varlok/CRegKey.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The layout the README gives: an address per row, its area in the index.
constexpr const char* kLayout =
    "CREATE TABLE Addresses (ID_Address INTEGER PRIMARY KEY, Address TEXT NOT NULL);"
    "CREATE VIRTUAL TABLE AddressAreas USING rtree(ID_Address, MinLatitude, MaxLatitude, MinLongitude, "
    "MaxLongitude);"
    "INSERT INTO Addresses VALUES (1, '1 High Street'), (2, 'High Street');"
    "INSERT INTO AddressAreas VALUES (1, 51.49995, 51.50005, -0.12005, -0.11995);"
    "INSERT INTO AddressAreas VALUES (2, 51.4990, 51.5010, -0.1210, -0.1190);";

class AddressFileTest : public testing::Test {
protected:
    void SetUp() override {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        // EXPECT lets the function go on after a failed script, so the handle is still closed
        // below; an ASSERT would return and leak it.
        EXPECT_EQ(sqlite3_exec(db, kLayout, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        ASSERT_TRUE(SqliteAddressProbe::Open(m_path, m_probe).ok());
    }
    std::optional<std::string> at(float latitude, float longitude) {
        std::optional<std::string> address;
        EXPECT_TRUE(m_probe->AddressAt(latitude, longitude, address).ok());
        return address;
    }

    // Declaration order matters: m_path is built from m_folder, and m_probe, declared last, is
    // destroyed before both.
    testing_support::TempFolder m_folder;
    std::string m_path = m_folder.file("addresses.sqlite");
    std::unique_ptr<SqliteAddressProbe> m_probe;
};

TEST_F(AddressFileTest, TheSmallestAreaAtThePositionGivesItsAddress) {
    // Both areas contain this position; area 1 is 0.0001 degree wide against 0.002 for area 2, so
    // it wins. At -0.1202 the position is past area 1's edge of -0.12005 but still inside area 2,
    // and -0.1300 is outside both.
    EXPECT_EQ(at(51.5f, -0.12f), "1 High Street");
    EXPECT_EQ(at(51.5f, -0.1202f), "High Street");
    EXPECT_EQ(at(51.5f, -0.1300f), std::nullopt);
}

TEST_F(AddressFileTest, AMissTwoStepsAwayIsFoundOnTheSecondRing) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
    // With the wide area gone, 51.5002 lies above area 1's upper edge of 51.50005. One step of
    // 0.0001 down gives 51.5001, still outside; two steps give 51.5000, inside.
    EXPECT_EQ(sqlite3_exec(db, "DELETE FROM AddressAreas WHERE ID_Address = 2", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(at(51.5002f, -0.12f), std::nullopt);
    std::string address;
    ASSERT_TRUE(ResolveAddress(*m_probe, 51.5002f, -0.12f, address).ok());
    EXPECT_EQ(address, "1 High Street");
}

TEST(AddressFileOpenTest, AMissingFileOrOneWithoutTheIndexIsRefused) {
    const testing_support::TempFolder folder;
    std::unique_ptr<SqliteAddressProbe> probe;
    EXPECT_FALSE(SqliteAddressProbe::Open(folder.file("none.sqlite"), probe).ok());
    EXPECT_EQ(probe, nullptr);
    // A plain sqlite3_open creates a missing file, so this shows that a refused open leaves
    // nothing behind. SQLite takes a zero-byte file for a valid empty database, so the next
    // refusal has to come from the absent index.
    EXPECT_FALSE(std::filesystem::exists(folder.file("none.sqlite")));
    testing_support::writeFile(folder.file("empty.sqlite"), "");
    EXPECT_FALSE(SqliteAddressProbe::Open(folder.file("empty.sqlite"), probe).ok());
    EXPECT_EQ(probe, nullptr);
}

class AddressFileSettingTest : public registry_testing::RegistryFixture {
protected:
    // ASSERT needs a function returning void, and a failure here leaves only this helper, not the
    // test that called it.
    static void nameFile(const std::string& path) {
        CRegKey program;
        ASSERT_EQ(program.Create(HKEY_LOCAL_MACHINE, kLodrunKey, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, nullptr),
                  0);
        ASSERT_EQ(program.SetValue(path, kAddressFileValue), 0);
    }

    testing_support::IsolatedEnvironment m_environment;
};

TEST_F(AddressFileSettingTest, TheLookUpIsOfferedOnlyWithANamedFileThatHasTheIndex) {
    std::unique_ptr<SqliteAddressProbe> probe;
    // Three states in turn: no file named, a name without a file, and a file with the layout. The
    // last call succeeds after two refusals, so an earlier failure must not be remembered.
    EXPECT_FALSE(SqliteAddressProbe::OpenConfigured(probe).ok());
    const std::string path = m_environment.root().file("addresses.sqlite");
    nameFile(path);
    EXPECT_FALSE(SqliteAddressProbe::OpenConfigured(probe).ok());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, kLayout, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_TRUE(SqliteAddressProbe::OpenConfigured(probe).ok());
    EXPECT_NE(probe, nullptr);
}

} // namespace
