/*
 * Runs StoreMileage on a fresh database and checks the rows, progress positions, log lines and
 * files it leaves. The store helper fills in the serial number and collects the positions, and
 * pointRows reads the whole table so that a test can compare it before and after a call. A
 * download that fails while it is being written must leave the earlier rows as they were. A
 * failure in the compaction that follows is also returned, but by then the new points are kept.
 */
#include "Zorelo/mileage/MileageStore.h"

#include "Zorelo/mileage/MileageRequest.h"
#include "platform/localdb/Compaction.h"
#include "tests/Zorelo/mileage/MileageFixture.h"
#include "tests/platform/localdb/SqliteTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <locale>

using namespace platform::localdb;
using mileage_testing::pointAt;
using mileage_testing::queryRows;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

constexpr const char* kSerial = "C001-00042";

class MileageStoreTest : public mileage_testing::MileageFixture {
protected:
    void SetUp() override { m_database = makeDatabase(); }

    // The callback holds a copy of the pointer, so the vector must outlive the call; with null the
    // positions are dropped.
    DbStatus store(const std::vector<MileagePoint>& points, std::vector<int>* positions = nullptr,
                   std::chrono::milliseconds busyWait = kDefaultBusyWait) {
        return StoreMileage(
            m_database, kSerial, points,
            [positions](int position) {
                if (positions)
                    positions->push_back(position);
            },
            busyWait);
    }

    // The order of a directory listing is unspecified, which does not matter while one file is
    // expected. A journal or a compacted copy left behind would show up as a second name.
    [[nodiscard]] std::vector<std::string> filesInUserData() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root() + "/UserData"))
            names.push_back(entry.path().filename());
        return names;
    }

    [[nodiscard]] std::vector<std::string> pointRows() const {
        // quote shows an empty text as '' and a missing one as NULL, so the two cannot be confused
        // in the joined row.
        return queryRows(m_database,
                         "SELECT ID_Point, ID_Device, Latitude, Longitude, DateTime, StartOfJourney, "
                         "TrackFlag, JourneyType, quote(Address), quote(Note) FROM Points "
                         "ORDER BY ID_Point");
    }

    std::string m_database;
};

TEST_F(MileageStoreTest, PointsLandWithTheirFlagsMappedAndTheDeviceAddedOnce) {
    // Bit 0x80 becomes StartOfJourney, 0x40 TrackFlag and the low two bits JourneyType. The second
    // point also sets 0x3C, which must change nothing: 0x7D gives 0, 1 and 1.
    const std::vector<MileagePoint> points = {
        pointAt("2008-03-15 14:07:09", 51.5f, -0.25f, 0x80 | 0x02),
        pointAt("2008-03-15 14:07:19", 51.5f, 4.0f, 0x40 | 0x3C | 0x01),
        pointAt("2008-03-15 14:07:29", -33.75f, 151.125f, 0xFF),
        pointAt("2008-03-15 14:07:39", 0.0f, 0.0f, 0x00),
    };
    std::vector<int> positions;
    ASSERT_TRUE(store(points, &positions).ok());
    // The same point sent again is stored as a fifth row, as duplicates are not dropped, while the
    // serial number finds its existing device row. No vector is passed, so positions still holds
    // the first call alone.
    ASSERT_TRUE(store({points.back()}).ok());

    EXPECT_THAT(positions, ElementsAre(25, 50, 75, 100));
    EXPECT_THAT(queryRows(m_database, "SELECT ID_Device, SerialNumber FROM Devices"),
                ElementsAre("1|C001-00042"));
    EXPECT_THAT(pointRows(), ElementsAre("1|1|51.5|-0.25|2008-03-15 14:07:09|1|0|2|''|''",
                                         "2|1|51.5|4.0|2008-03-15 14:07:19|0|1|1|''|''",
                                         "3|1|-33.75|151.125|2008-03-15 14:07:29|1|1|3|''|''",
                                         "4|1|0.0|0.0|2008-03-15 14:07:39|0|0|0|''|''",
                                         "5|1|0.0|0.0|2008-03-15 14:07:39|0|0|0|''|''"));
}

TEST_F(MileageStoreTest, DegreesAreStoredAsTheirEightDecimalValue) {
    // 51.123456f widens to 51.12345504760742; eight decimals make it 51.12345505.
    ASSERT_TRUE(store({pointAt("2008-03-15 14:07:09", 51.123456f, 7.000000001f, 0)}).ok());
    // The comparison runs inside SQLite on the stored doubles, so no rounding to text can hide a
    // difference. The longitude literal is already 7.0 as a float, whose steps near 7 are about
    // 0.0000005.
    EXPECT_THAT(queryRows(m_database, "SELECT Latitude = 51.12345505, Longitude = 7.0 FROM Points"),
                ElementsAre("1|1"));
}

TEST_F(MileageStoreTest, AGermanLocaleChangesNoStoredNumber) {
    const std::locale previous;
    // This asks first whether the locale exists, because the std::locale constructor below throws
    // when it does not.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    std::locale::global(std::locale("de_DE.UTF-8"));
    char shown[8];
    std::snprintf(shown, sizeof shown, "%.1f", 51.5);
    // Without a decimal comma in force the rest of the test would prove nothing.
    EXPECT_STREQ(shown, "51,5") << "the locale is not in force";
    const DbStatus stored = store({pointAt("2008-03-15 14:07:09", 51.5f, 7.125f, 0)});
    // Both locales are put back before the first ASSERT, which could otherwise return early and
    // leave the German one to later tests.
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(stored.ok()) << stored.text;
    EXPECT_THAT(queryRows(m_database, "SELECT typeof(Latitude), Latitude, Longitude FROM Points"),
                ElementsAre("real|51.5|7.125"));
}

TEST_F(MileageStoreTest, ThreePointsMoveTheBarTo33And66And100) {
    std::vector<int> positions;
    ASSERT_TRUE(store(mileage_testing::simulatedDownload(4, 3), &positions).ok());
    // Positions are cut down to whole percents: 200 / 3 gives 66, not 67.
    EXPECT_THAT(positions, ElementsAre(33, 66, 100));
}

TEST_F(MileageStoreTest, ASimulatedDownloadSurvivesCompactionInOrderInOneFile) {
    const auto first = mileage_testing::simulatedDownload(7, 600);
    ASSERT_EQ(first.size(), 600u);
    ASSERT_TRUE(store(first).ok());
    // The journey program may delete points; the keys left keep their order.
    {
        LocalDatabase db;
        ASSERT_TRUE(LocalDatabase::open(m_database, Access::ReadWrite, kDefaultBusyWait, db).ok());
        // This removes keys 1, 4 and so on up to 598, which is 200 of the 600 rows, and leaves 2
        // as the first key.
        ASSERT_TRUE(db.execute("DELETE FROM Points WHERE ID_Point % 3 = 1", "deleting").ok());
    }
    const std::vector<std::string> kept = pointRows();
    // An empty download adds no row, so the table must come through with the same keys, gaps
    // included.
    ASSERT_TRUE(store({}).ok());

    EXPECT_EQ(pointRows(), kept);
    EXPECT_EQ(kept.front().substr(0, 2), "2|");
    EXPECT_THAT(filesInUserData(), ElementsAre("Data.mdb"));
    PackedDateTime start = 0;
    ASSERT_TRUE(GetMileageRequestStart(m_database, kSerial, start).ok());
    // Key 600 outlives the deletion, as 600 % 3 is 0, so the last point downloaded still gives the
    // newest date.
    EXPECT_EQ(start, first.back().packedTime);

    // The check by the outside tool comes last, so a skip does not drop the checks above.
    const auto lines = localdb_testing::runSqliteTool(m_database, "PRAGMA integrity_check");
    if (!lines)
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    EXPECT_THAT(*lines, ElementsAre("ok"));
}

TEST_F(MileageStoreTest, ALockedDatabaseIsReportedAndLosesNothing) {
    ASSERT_TRUE(store(mileage_testing::simulatedDownload(1, 20)).ok());
    const std::vector<std::string> before = pointRows();
    LocalDatabase holder;
    ASSERT_TRUE(LocalDatabase::open(m_database, Access::ReadWrite, kDefaultBusyWait, holder).ok());
    // The open write transaction keeps the lock for the whole store call, whose short wait of 20
    // ms makes it give up soon.
    WriteTransaction held(holder);
    ASSERT_TRUE(held.begin().ok());

    const DbStatus stored =
        store(mileage_testing::simulatedDownload(2, 20), nullptr, std::chrono::milliseconds(20));
    EXPECT_EQ(stored.code, platform::ERROR_BUSY);
    EXPECT_THAT(log(), HasSubstr("OnMileage: starting the write: database is locked"));
    EXPECT_TRUE(held.commit().ok());
    holder.close();
    EXPECT_EQ(pointRows(), before);
    EXPECT_THAT(filesInUserData(), ElementsAre("Data.mdb"));
}

// Every new connection may grow its file by no page at all.
int withNoRoomToGrow(sqlite3* db, char**, const sqlite3_api_routines*) {
    // SQLite does not set this limit below the pages a file already has, so asking for 1 fixes it
    // at the present size. A result other than SQLITE_OK would make the opening of the connection
    // fail.
    return sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
}

// While an object lives, each connection opened in this process gets the limit, whoever opens it.
// Keep its scope around the call under test, and do not copy it, as each copy would cancel the one
// registration.
class DiskFull {
public:
    DiskFull() { sqlite3_auto_extension(entry()); }
    ~DiskFull() { sqlite3_cancel_auto_extension(entry()); }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;

private:
    // SQLite takes the entry point as a plain function pointer and calls it with the three real
    // parameters. Registering and cancelling must pass the same pointer.
    static void (*entry())() { return reinterpret_cast<void (*)()>(&withNoRoomToGrow); }
};

TEST_F(MileageStoreTest, AFullDiskIsReportedAndTheDownloadLeavesNoTrace) {
    ASSERT_TRUE(store(mileage_testing::simulatedDownload(1, 20)).ok());
    const std::vector<std::string> before = pointRows();
    DbStatus stored;
    {
        DiskFull full;
        // Room left in existing pages can still take some rows, so the download must be large
        // enough to need new ones: 2000 points against the 20 stored.
        stored = store(mileage_testing::simulatedDownload(2, 2000));
    }
    EXPECT_EQ(stored.code, platform::ERROR_DISK_FULL) << stored.text;
    EXPECT_THAT(log(), HasSubstr("OnMileage: inserting a point: database or disk is full"));
    EXPECT_EQ(pointRows(), before);
    EXPECT_THAT(filesInUserData(), ElementsAre("Data.mdb"));
}

TEST_F(MileageStoreTest, APointWithoutACalendarTimeStopsTheDownloadWithNothingStored) {
    std::vector<MileagePoint> points = mileage_testing::simulatedDownload(3, 5);
    // The year of this time does not fit a calendar field. Index 3 is reported as point 4, and the
    // three good points before it must not stay behind. Their packedTime and this one's are
    // unchanged, so the refusal rests on time.
    points[3].time = std::numeric_limits<std::time_t>::max();
    const DbStatus stored = store(points);
    EXPECT_EQ(stored.code, platform::ERROR_INVALID_DATA);
    EXPECT_THAT(stored.text, HasSubstr("point 4"));
    EXPECT_TRUE(pointRows().empty());
}

TEST_F(MileageStoreTest, AFailedCompactionIsReportedWithTheDownloadKept) {
    const std::string blocker = compactedCopyPath(m_database);
    // A folder with something in it cannot be removed like a leftover file, so compaction fails
    // while clearing the place for its copy.
    std::filesystem::create_directories(blocker + "/inside");
    const DbStatus stored = store(mileage_testing::simulatedDownload(5, 10));
    EXPECT_FALSE(stored.ok());
    EXPECT_THAT(log(), HasSubstr("OnMileage: removing " + blocker));
    // The points were committed before compaction began, so a failed status does not mean that
    // nothing was stored.
    EXPECT_EQ(pointRows().size(), 10u);
}

} // namespace
