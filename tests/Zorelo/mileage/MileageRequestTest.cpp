/*
 * Checks which firmware can be asked for mileage and from which time a download starts. Each
 * database test gets fresh tables from SetUp, fills them through run and has startFor call
 * GetMileageRequestStart. The answer is the device's newest stored time, or kWholeMileageLog where
 * there is no readable one. A database error is a different outcome: it comes back as a status and
 * leaves the start as it was.
 */
#include "Zorelo/mileage/MileageRequest.h"

#include "platform/localdb/LocalDatabase.h"
#include "tests/Zorelo/mileage/MileageFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::localdb;
using testing::HasSubstr;

namespace {

TEST(MileageFirmwareTest, OnlyFirmwareAbove239CanBeAsked) {
    struct Case {
        float firmware;
        bool supported;
    };
    for (const Case& c : {Case{0.0f, false}, Case{1.9f, false}, Case{2.3f, false}, Case{2.4f, true},
                          Case{2.5f, true}, Case{3.0f, true}})
        EXPECT_EQ(MileageFirmwareSupported(c.firmware), c.supported) << c.firmware;
}

class MileageRequestTest : public mileage_testing::MileageFixture {
protected:
    void SetUp() override { m_database = makeDatabase(); }

    // A failed ASSERT here leaves run alone; the calling test goes on with the failure recorded.
    void run(const std::string& sql) {
        LocalDatabase db;
        ASSERT_TRUE(LocalDatabase::open(m_database, Access::ReadWrite, kDefaultBusyWait, db).ok());
        const DbStatus ran = db.execute(sql.c_str(), "preparing the test");
        ASSERT_TRUE(ran.ok()) << ran.text;
    }

    PackedDateTime startFor(const std::string& serialText) {
        PackedDateTime start = 0;
        const DbStatus asked = GetMileageRequestStart(m_database, serialText, start);
        EXPECT_TRUE(asked.ok()) << asked.text;
        return start;
    }

    std::string m_database;
};

TEST_F(MileageRequestTest, ADeviceWithNoPointsGetsTheWholeLog) {
    run("INSERT INTO Devices(ID_Device, SerialNumber) VALUES(1, 'C001-00042')");
    EXPECT_EQ(startFor("C001-00042"), kWholeMileageLog);
    EXPECT_THAT(log(), HasSubstr("OnMileageManager: no records in Data.mdb"));
}

TEST_F(MileageRequestTest, TheNewestPointOfThatDeviceIsAskedForAgain) {
    // The newest row of device 1 is neither its last one nor the newest of the table: device 2 has
    // a later date, and a NULL date must not count.
    run("INSERT INTO Devices(ID_Device, SerialNumber) VALUES(1, 'C001-00042'), (2, 'C001-00043');"
        "INSERT INTO Points(ID_Device, DateTime) VALUES(1, '2008-03-15 14:07:09'), (1, '2007-12-31 "
        "23:59:59'),"
        "(1, '2008-03-15 14:07:08'), (2, '2009-01-01 00:00:00'), (1, NULL);");
    // The year counts from 2000, so 2008 is packed as 8, above month 3, day 15, hour 14, minute 7
    // and second 9: 551477705 in all.
    EXPECT_EQ(startFor("C001-00042"),
              PackedDateTime((8u << 26) | (3u << 22) | (15u << 17) | (14u << 12) | (7u << 6) | 9u));
    EXPECT_THAT(log(), HasSubstr("OnMileageManager: maxdate: 2008/03/15 14:07:09 in Data.mdb"));
}

TEST_F(MileageRequestTest, AnUnreadableNewestDateGetsTheWholeLog) {
    for (const char* date : {"NULL", "'15.03.2008 14:07'"}) {
        // Both passes use one database, so the earlier point is deleted and the device row may
        // already be there.
        run("DELETE FROM Points; INSERT OR IGNORE INTO Devices(ID_Device, SerialNumber) VALUES(1, "
            "'C001-00042');"
            "INSERT INTO Points(ID_Device, DateTime) VALUES(1, " +
            std::string(date) + ")");
        EXPECT_EQ(startFor("C001-00042"), kWholeMileageLog) << date;
    }
    EXPECT_THAT(log(), HasSubstr("OnMileageManager: failed to retrieve maxdate from Data.mdb"));
}

TEST_F(MileageRequestTest, ADatabaseErrorIsLoggedAndReturned) {
    testing_support::writeFile(m_database, std::string(4096, 'x'));
    // The 7 is an arbitrary mark that shows whether a failed call writes to start.
    PackedDateTime start = 7;
    const DbStatus asked = GetMileageRequestStart(m_database, "C001-00042", start);
    EXPECT_EQ(asked.code, platform::ERROR_BADDB);
    EXPECT_EQ(start, 7u);
    EXPECT_THAT(log(), HasSubstr("OnMileageManager: reading the newest point: file is not a database"));
}

} // namespace
