/*
 * Checks that compactDatabase shrinks a database without losing rows, and that a compaction that
 * cannot be done changes nothing. The fixture builds a file that is mostly free pages, and each
 * test then compacts it under one condition: undisturbed, with a leftover copy in the way, with a
 * leftover that cannot be removed, or with another writer at work. Results are judged from
 * outside, by the folder's contents, the file's bytes and the sqlite3 tool.
 */
#include "platform/localdb/Compaction.h"

#include "platform/localdb/LocalDatabase.h"
#include "tests/platform/localdb/SqliteTool.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace platform::localdb;
using testing::ElementsAre;

namespace {

class CompactionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LocalDatabase::create(database()).ok());
        LocalDatabase db;
        ASSERT_TRUE(LocalDatabase::open(database(), Access::ReadWrite, kDefaultBusyWait, db).ok());
        // Rows 1..400 with big notes, then every row but 2, 7 and 400 deleted: free pages and gaps in the
        // keys.
        ASSERT_TRUE(
            db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                       "INSERT INTO Points(ID_Device, DateTime, Note) "
                       "SELECT 1, '2008-03-15 14:07:09', printf('%.2000c', 'x') FROM n",
                       "filling")
                .ok());
        ASSERT_TRUE(db.execute("DELETE FROM Points WHERE ID_Point NOT IN (2, 7, 400)", "thinning").ok());
    }

    [[nodiscard]] std::string database() const { return m_folder.file("Data.mdb"); }
    [[nodiscard]] std::vector<std::string> filesInFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.path()))
            names.push_back(entry.path().filename());
        // A directory iterator promises no order, while ElementsAre compares position by position.
        std::sort(names.begin(), names.end());
        return names;
    }

    testing_support::TempFolder m_folder;
};

std::uintmax_t sizeOf(const std::string& path) {
    return std::filesystem::file_size(path);
}

TEST_F(CompactionTest, ShrinksTheFileKeepingRowsAndKeysAndLeavesOnePrivateFile) {
    const auto before = sizeOf(database());
    const DbStatus compacted = compactDatabase(database(), kDefaultBusyWait);
    ASSERT_TRUE(compacted.ok()) << compacted.text;

    // 400 notes of 2000 characters take about 800 KB and the three that remain about 6 KB, so a
    // tenth leaves room for the pages of tables and indexes.
    EXPECT_LT(sizeOf(database()) * 10, before);
    EXPECT_THAT(filesInFolder(), ElementsAre("Data.mdb"));
    struct stat info {};
    ASSERT_EQ(stat(database().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // The keys must keep their gaps: a copy that numbered its rows afresh would answer 1, 2, 3
    // here.
    const auto lines = localdb_testing::runSqliteTool(
        database(), "PRAGMA integrity_check; SELECT ID_Point FROM Points ORDER BY ID_Point;");
    if (!lines)
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    EXPECT_THAT(*lines, ElementsAre("ok", "2", "7", "400"));
}

TEST_F(CompactionTest, ACopyLeftByAnEarlierFailureIsClearedFirst) {
    // The leftover has the very name the next compaction needs for its own copy, and it is no
    // database, so it can be neither reused nor left there.
    testing_support::writeFile(compactedCopyPath(database()), "half a copy");
    const DbStatus compacted = compactDatabase(database(), kDefaultBusyWait);
    ASSERT_TRUE(compacted.ok()) << compacted.text;
    EXPECT_THAT(filesInFolder(), ElementsAre("Data.mdb"));
}

TEST_F(CompactionTest, AFailedCompactionLeavesTheDatabaseAsItWas) {
    const std::string original = testing_support::readFile(database());
    // A leftover that cannot be cleared: a folder with something in it.
    const std::string blocker = compactedCopyPath(database());
    // A folder that is not empty cannot be removed like a file, which makes the clearing fail even
    // for a privileged user.
    ASSERT_EQ(mkdir(blocker.c_str(), 0700), 0);
    testing_support::writeFile(blocker + "/inside", "x");

    const DbStatus compacted = compactDatabase(database(), kDefaultBusyWait);
    EXPECT_FALSE(compacted.ok());
    EXPECT_THAT(compacted.text, testing::HasSubstr(blocker));
    EXPECT_EQ(testing_support::readFile(database()), original);
}

TEST_F(CompactionTest, WaitsForAnotherWriterAndReportsItBusy) {
    LocalDatabase holder;
    ASSERT_TRUE(LocalDatabase::open(database(), Access::ReadWrite, kDefaultBusyWait, holder).ok());
    WriteTransaction held(holder);
    ASSERT_TRUE(held.begin().ok());
    // The deletion stays uncommitted while the compaction runs. A copy made now would miss it, and
    // putting that copy in place would lose the row's removal.
    ASSERT_TRUE(holder.execute("DELETE FROM Points WHERE ID_Point = 2", "deleting").ok());

    // The short wait keeps the test quick, as the holder does not let go before the compaction has
    // given up.
    const DbStatus compacted = compactDatabase(database(), std::chrono::milliseconds(20));
    EXPECT_EQ(compacted.code, platform::ERROR_BUSY) << compacted.text;
    // The writer's commit still lands in the file the programs open.
    ASSERT_TRUE(held.commit().ok());
    holder.close();
    const auto lines = localdb_testing::runSqliteTool(database(), "SELECT ID_Point FROM Points ORDER BY 1");
    if (!lines)
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    EXPECT_THAT(*lines, ElementsAre("7", "400"));
}

} // namespace
