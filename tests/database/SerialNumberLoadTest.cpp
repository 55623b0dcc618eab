// Loading a unit by the serial number typed in database mode, on the test server.

#include "KT_SETTINGS/database/SerialNumberLoad.h"
#include "tests/database/ServerFixture.h"

namespace {

class SerialNumberLoadTest : public ServerDatabaseTest {
protected:
    void SetUp() override {
        ServerDatabaseTest::SetUp();
        // Runs after the base SetUp, which opens the connection and resets the server's state;
        // added earlier, these units would have no connection to go through.
        Run("SELECT dbo.add_unit_of_each_type()");
    }

    TorvaIISettings m_settings;
};

TEST_F(SerialNumberLoadTest, EachTypeOfUnitLoadsWithItsOwnType) {
    struct Case {
        std::string typed;
        std::string shown;
        DWORD serialNumber;
        DWORD deviceType;
    };
    const Case cases[] = {
        {"m00712330", "M00712330", 0x4D07302A, 3},
        {"R00100002", "R00100002", 0x52010002, 0},
        {"c00200003", "C00200003", 0x43020003, 6},
        {"M00712330", "M00712330", 0x4D07302A, 3},
    };
    // Each case is copied because the load rewrites the typed text in place, so "m00712330" comes
    // back as "M00712330". m_settings is carried from case to case, and the last case repeats the
    // first to show that a type left by another unit is replaced.
    for (Case c : cases) {
        EXPECT_EQ(LoadUnitBySerialNumber(m_db, c.typed, m_settings), SerialNumberLoad::Loaded) << c.shown;
        EXPECT_EQ(c.typed, c.shown);
        // The letter fills the top byte, the next three digits the second byte and the last five
        // the low word: M, 007, 12330 give 0x4D, 0x07, 0x302A.
        EXPECT_EQ(m_settings.SerialNumber, c.serialNumber) << c.shown;
        EXPECT_EQ(m_settings.DeviceType, c.deviceType) << c.shown;
    }
    EXPECT_EQ(Rows("SELECT arguments FROM dbo.call_log WHERE procedure = 'isvalidserialnumber' ORDER BY id"),
              (std::vector<std::string>{"1292316714", "1375797250", "1124204547", "1292316714"}));
}

TEST_F(SerialNumberLoadTest, WhatLoadsNoUnitSaysWhy) {
    std::string loaded = "M00712330";
    ASSERT_EQ(LoadUnitBySerialNumber(m_db, loaded, m_settings), SerialNumberLoad::Loaded);

    std::string shorter = "M0071233";
    EXPECT_EQ(LoadUnitBySerialNumber(m_db, shorter, m_settings), SerialNumberLoad::WrongLength);
    EXPECT_EQ(m_settings.SerialNumber, 0x4D07302Au) << "nothing read for a wrong length";

    std::string unknown = "M00799999";
    EXPECT_EQ(LoadUnitBySerialNumber(m_db, unknown, m_settings), SerialNumberLoad::Rejected);
    EXPECT_EQ(m_settings.SerialNumber, 0u) << "the record was reset";

    // The literal is split so that the digits are not read as part of the hex escape. With 0xE9 as
    // the top byte the number is 0xE907302A, which is 3909562410 unsigned but negative as a signed
    // 32-bit value.
    std::string topBitSet = "\xE9"
                            "00712330";
    EXPECT_EQ(LoadUnitBySerialNumber(m_db, topBitSet, m_settings), SerialNumberLoad::Rejected);
    EXPECT_EQ(CallLog().back(), "isvalidserialnumber: 3909562410") << "sent unsigned";

    std::string withoutSettings = "C00100001";
    EXPECT_EQ(LoadUnitBySerialNumber(m_db, withoutSettings, m_settings), SerialNumberLoad::NoSettingsRow);
    EXPECT_EQ(m_settings.SerialNumber, 0u);
    // The two reads are those of M00712330 and C00100001, so a missing row is not read a second
    // time.
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.call_log WHERE procedure = 'readtorvaiisettings2'"), "2")
        << "neither a wrong length nor a rejected serial is read";
}

TEST_F(SerialNumberLoadTest, AReadThatFailsTwiceLoadsNothingAndAFailedCheckThrows) {
    InjectFailure("readtorvaiisettings2", 1, 2);
    std::string serial = "M00712330";
    EXPECT_EQ(LoadUnitBySerialNumber(m_db, serial, m_settings), SerialNumberLoad::ReadFailed);

    InjectFailure("isvalidserialnumber", 1, 1);
    EXPECT_THROW((void)LoadUnitBySerialNumber(m_db, serial, m_settings), DbError);
    // The first load used up both read failures and the second threw at the check, so this third
    // load meets neither.
    EXPECT_EQ(LoadUnitBySerialNumber(m_db, serial, m_settings), SerialNumberLoad::Loaded);
}

} // namespace
