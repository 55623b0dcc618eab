// Every procedure the server database has runs through its class, and the
// procedure classes' own rules hold on the server.

#include "database/DatabaseNotice.h"
#include "database/DeviceSettingsProcedures.h"
#include "database/DownloadProcedures.h"
#include "database/LocationProcedures.h"
#include "database/RegistrationProcedures.h"
#include "database/ServerLogProcedures.h"
#include "database/SettingsProcedures.h"
#include "database/UnitProcedures.h"
#include "database/WriteTorvaIISettings.h"
#include "tests/database/ServerFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

// ExpectRuns takes the procedure class as its template argument, so one line per class is enough;
// a failure is recorded under the name given, and the lines after it still run.
class ProceduresOnServerTest : public ServerDatabaseTest {
protected:
    // Runs the class with its members as constructed and a serial number
    // (the fixture's unit by default) where it takes one.
    template <class Procedure> void ExpectRuns(const char* name, const char* serialNumber = "1292316714") {
        Procedure procedure(&m_db);
        // Classes without m_SerialNumber compile too, because the branch is dropped for them. The
        // parameter is then ignored.
        if constexpr (requires { procedure.m_SerialNumber; }) {
            procedure.m_SerialNumber = serialNumber;
        }
        try {
            EXPECT_TRUE(procedure.Execute()) << name;
            // The check rules out just -1. A 0 or another verdict passes, since members left as
            // constructed need not match any row.
            EXPECT_NE(procedure.m_RETURN_VALUE, -1) << name << " sets its return value";
        } catch (const DbError& error) {
            // Caught here, a DbError becomes a failure that does not end the test; let through, it
            // would keep the remaining procedures from running.
            ADD_FAILURE() << name << ": " << error.m_strError;
        }
    }
};

TEST_F(ProceduresOnServerTest, EveryProcedureWithoutInputOutputParametersRuns) {
    ExpectRuns<CCallResetSettingsToDefault>("ResetSettingsToDefault");
    ExpectRuns<CCallSetFlagsToZero>("SetFlagsToZero");
    ExpectRuns<CCallUpdateDbVersion>("UpdateDbVersion");
    ExpectRuns<CCallUpdateLastAdd>("UpdateLastAdd");
    ExpectRuns<CCallSetForceDownLoadFlag>("SetForceDownLoadFlag");
    ExpectRuns<CCallWriteTorvaIISettings>("WriteTorvaIISettings2");
    ExpectRuns<CCallUpdateDb2Download>("UpdateDb2Download");
    ExpectRuns<CCallDeleteFromDb2Download>("DeleteFromDb2Download");
    ExpectRuns<CCallUpdateLocationTypes2Download>("UpdateLocationTypes2Download");
    ExpectRuns<CCallDeleteFromLocationTypes2Download>("DeleteFromLocationTypes2Download");
    ExpectRuns<CCallAddKtNewLocation>("AddKtNewLocation");
    ExpectRuns<CCallAddKtDeletedLocation>("AddKtDeletedLocation");
    ExpectRuns<CCallInsertIntoLocationAndPosition>("InsertIntoLocationAndPosition");
    ExpectRuns<CCallAddDownloadedLocationType>("AddDownloadedLocationType");
    ExpectRuns<CCallDeleteFromDbDownloaded>("DeleteFromDbDownloaded");
    ExpectRuns<CCallDeleteFromLocationTypesDownloaded>("DeleteFromLocationTypesDownloaded");
    ExpectRuns<CCallUpdateDownloadedDatabase>("UpdateDownloadedDatabase2");
    ExpectRuns<CCallInsertUploadedLocation>("InsertUploadedLocation");
    ExpectRuns<CCallSerializeUnit>("SerializeUnit");
    ExpectRuns<CCallUpdateNoteInSNCU>("UpdateNoteInSNCU");
    ExpectRuns<CCallUpdatePCBSerialNumber>("UpdatePCBSerialNumber");
    ExpectRuns<CCallDoesDuplicatePCBExists>("DoesDuplicatePCBExists");
    ExpectRuns<CCallSetPCBsToNULL>("SetPCBsToNULL");
    ExpectRuns<CCallInsertManufacturing>("InsertManufacturing");
    ExpectRuns<CCallUpdateModemStatus>("UpdateModemStatus");
    ExpectRuns<CCallInsertInetStatus>("InsertInetStatus");
    ExpectRuns<CCallDeleteFromInetStatusByComputer>("DeleteFromInetStatusByComputer");
    ExpectRuns<CCallInsertIntoRasLog>("InsertIntoRasLog");
    ExpectRuns<CCallInsertIntoIpLog>("InsertIntoIpLog");
    // The fixture's unit already has a device, so the creation is given another serial number.
    ExpectRuns<CCallCreateNewDeviceIdAndSettings>("CreateNewDeviceIdAndSettings", "12345");
    ExpectRuns<CCallUpdateDeviceSettings>("UpdateDeviceSettings");
    // There are 31 lines above, and the log must show 31 different procedures: a class that called
    // the procedure of another listed class would bring the count down to 30. The names passed to
    // ExpectRuns serve for messages and are not compared. A line added above raises the number
    // here.
    EXPECT_EQ(Rows("SELECT DISTINCT procedure FROM dbo.call_log").size(), 31u);
}

TEST_F(ProceduresOnServerTest, TheProcedureClassesOwnVerdictsComeBack) {
    CCallIsValidSerialNumber known(&m_db);
    known.m_SerialNumber = "1292316714";
    ASSERT_TRUE(known.Execute());
    // Here 1 means yes and 0 no, the reverse of CCallUpdateFirmwareInTorvaIISettings, which
    // answers 0 for a match.
    EXPECT_EQ(known.m_RETURN_VALUE, 1);
    CCallIsValidSerialNumber unknown(&m_db);
    unknown.m_SerialNumber = "1";
    ASSERT_TRUE(unknown.Execute());
    EXPECT_EQ(unknown.m_RETURN_VALUE, 0);
    CCallDoesSerialNumberExist exists(&m_db);
    exists.m_SerialNumber = "1292316714";
    ASSERT_TRUE(exists.Execute());
    EXPECT_EQ(exists.m_RETURN_VALUE, 1);
}

TEST_F(ProceduresOnServerTest, CreatingSettingsTellsTheUserItselfWhenItFails) {
    std::vector<std::string> notices;
    SetDatabaseNoticeSink([&](const std::string& text) { notices.push_back(text); });
    InjectFailure("createnewtorvaiisettings2", 1, 1);
    CCallCreateNewTorvaIISettings create(&m_db);
    create.m_SerialNumber = "1124139009";
    // This class deals with the failure itself: the text goes to the notice sink and Execute
    // returns false, where others such as CCallSetFlagsToZero throw DbError.
    EXPECT_FALSE(create.Execute());
    SetDatabaseNoticeSink({});
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0], HasSubstr("injected failure in createnewtorvaiisettings2"));
    EXPECT_TRUE(create.Execute()) << "the second call creates the row";
    // One row is the fixture's and one is new, so the failed first call left none behind.
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.torvaiisettings"), "2");
}

TEST_F(ProceduresOnServerTest, RepeatedCallsRunDirectlyNeverPrepared) {
    for (int i = 0; i < 3; ++i) {
        CCallSetFlagsToZero reset(&m_db);
        reset.m_SerialNumber = "1292316714";
        ASSERT_TRUE(reset.Execute());
    }
    // pg_prepared_statements lists what the asking session has prepared; zero after three equal
    // calls shows that repetition did not make the driver prepare the text.
    EXPECT_EQ(Value("SELECT count(*) FROM pg_prepared_statements"), "0");
    EXPECT_EQ(CallLog().size(), 3u);
}

} // namespace
