/*
 * Compares every stored-procedure class listed here with a separate table of what it should
 * present. A class is built without a database, its statement, counts and parameter table are
 * copied into a plain struct, and that struct is held against the expected row of the same class
 * name. The lookup runs from the expected rows to the classes, and a size check closes the other
 * direction. Text types are not part of the expected rows, so the one difference that matters
 * between two classes has its own test.
 */
#include "database/DeviceSettingsProcedures.h"
#include "database/DownloadProcedures.h"
#include "database/GetTorvaIISettings.h"
#include "database/LocationProcedures.h"
#include "database/ReadTorvaIISettings.h"
#include "database/RegistrationProcedures.h"
#include "database/ServerLogProcedures.h"
#include "database/SettingsProcedures.h"
#include "database/UnitProcedures.h"
#include "database/WriteTorvaIISettings.h"
#include "tests/database/ExpectedProcedures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using platform::odbc::Direction;
using platform::odbc::TextType;

// What a constructed procedure class presents: its statement, its counts and its table.
struct PresentedProcedure {
    std::string className;
    std::string callText;
    int paramCount;
    int defaultType;
    std::vector<ExpectedParameter> parameters; // the return value first
    // Runs parallel to parameters: the same index means the same parameter, with the return value
    // at 0.
    std::vector<TextType> textTypes;
    LONG initialReturnValue;
};

// Builds a class on a null database and copies out what it declares, without running the
// statement. The class name is read from the class's own table, so a key in Classes() that is
// paired with the wrong type shows up as a mismatch.
template <class C> PresentedProcedure present() {
    C recordset(nullptr);
    PresentedProcedure presented{C::Table().className,
                                 recordset.GetDefaultSQL(),
                                 recordset.m_nParams,
                                 static_cast<int>(recordset.m_nDefaultType),
                                 {},
                                 {},
                                 recordset.m_RETURN_VALUE};
    // Both lists are filled in the same pass and in table order, because later checks address them
    // by position.
    for (const auto& field : C::Table().parameters) {
        presented.parameters.push_back({field.name, field.kind, field.maxLength, field.direction});
        presented.textTypes.push_back(field.textType);
    }
    return presented;
}

// Maps a class name to a function that builds and describes that class. The map is created on
// first use, and a class is constructed only when a test calls its function. A new procedure class
// needs an entry here and a row in ExpectedProcedures(), or the tests below fail.
const std::map<std::string, std::function<PresentedProcedure()>>& Classes() {
    static const std::map<std::string, std::function<PresentedProcedure()>> classes{
        {"CCallResetSettingsToDefault", present<CCallResetSettingsToDefault>},
        {"CCallSetFlagsToZero", present<CCallSetFlagsToZero>},
        {"CCallCreateNewTorvaIISettings", present<CCallCreateNewTorvaIISettings>},
        {"CCallUpdateFirmwareInTorvaIISettings", present<CCallUpdateFirmwareInTorvaIISettings>},
        {"CCallUpdateDbVersion", present<CCallUpdateDbVersion>},
        {"CCallUpdateLastAdd", present<CCallUpdateLastAdd>},
        {"CCallSetForceDownLoadFlag", present<CCallSetForceDownLoadFlag>},
        {"CCallReadTorvaIISettings", present<CCallReadTorvaIISettings>},
        {"CCallWriteTorvaIISettings", present<CCallWriteTorvaIISettings>},
        {"CCallGetTorvaIISettings", present<CCallGetTorvaIISettings>},
        {"CCallCreateNewDeviceIdAndSettings", present<CCallCreateNewDeviceIdAndSettings>},
        {"CCallUpdateDeviceSettings", present<CCallUpdateDeviceSettings>},
        {"CCallUpdateDb2Download", present<CCallUpdateDb2Download>},
        {"CCallDeleteFromDb2Download", present<CCallDeleteFromDb2Download>},
        {"CCallUpdateLocationTypes2Download", present<CCallUpdateLocationTypes2Download>},
        {"CCallDeleteFromLocationTypes2Download", present<CCallDeleteFromLocationTypes2Download>},
        {"CCallAddKtNewLocation", present<CCallAddKtNewLocation>},
        {"CCallAddKtDeletedLocation", present<CCallAddKtDeletedLocation>},
        {"CCallInsertIntoLocationAndPosition", present<CCallInsertIntoLocationAndPosition>},
        {"CCallAddDownloadedLocationType", present<CCallAddDownloadedLocationType>},
        {"CCallDeleteFromDbDownloaded", present<CCallDeleteFromDbDownloaded>},
        {"CCallDeleteFromLocationTypesDownloaded", present<CCallDeleteFromLocationTypesDownloaded>},
        {"CCallUpdateDownloadedDatabase", present<CCallUpdateDownloadedDatabase>},
        {"CCallGedOldestDb", present<CCallGedOldestDb>},
        {"CCallInsertLocationDatabases", present<CCallInsertLocationDatabases>},
        {"CCallInsertUploadedLocation", present<CCallInsertUploadedLocation>},
        {"CCallGetNumberOfDifferences", present<CCallGetNumberOfDifferences>},
        {"CCallIsValidSerialNumber", present<CCallIsValidSerialNumber>},
        {"CCallSerializeUnit", present<CCallSerializeUnit>},
        {"CCallUpdateNoteInSNCU", present<CCallUpdateNoteInSNCU>},
        {"CCallUpdatePCBSerialNumber", present<CCallUpdatePCBSerialNumber>},
        {"CCallDoesSerialNumberExist", present<CCallDoesSerialNumberExist>},
        {"CCallLookUpSerialNumberFromPCBSerialNumber", present<CCallLookUpSerialNumberFromPCBSerialNumber>},
        {"CCallDoesDuplicatePCBExists", present<CCallDoesDuplicatePCBExists>},
        {"CCallSetPCBsToNULL", present<CCallSetPCBsToNULL>},
        {"CCallInsertManufacturing", present<CCallInsertManufacturing>},
        {"CCallUpdateModemStatus", present<CCallUpdateModemStatus>},
        {"CCallInsertInetStatus", present<CCallInsertInetStatus>},
        {"CCallDeleteFromInetStatusByComputer", present<CCallDeleteFromInetStatusByComputer>},
        {"CCallInsertIntoRasLog", present<CCallInsertIntoRasLog>},
        {"CCallInsertIntoIpLog", present<CCallInsertIntoIpLog>},
        {"CCallInsertRegDoc", present<CCallInsertRegDoc>},
    };
    return classes;
}

// Its instantiated cases are registered under the prefix EveryProcedure/, so the plain tests below
// can use the same suite name without a clash.
class ProcedureCatalogue : public ::testing::TestWithParam<ExpectedProcedure> {};

TEST_P(ProcedureCatalogue, CallTextCountsAndParametersAreThoseOfTheCatalogue) {
    const ExpectedProcedure& expected = GetParam();
    const auto found = Classes().find(expected.className);
    // Has to stop the test, because the next line dereferences the iterator.
    ASSERT_NE(found, Classes().end()) << "no class " << expected.className;
    const PresentedProcedure presented = found->second();

    EXPECT_EQ(presented.className, expected.className);
    EXPECT_EQ(presented.callText, expected.callText);
    // The marker for the return value counts too. A statement such as "{? = CALL X(?)}" has two
    // markers, so it needs a count of 2 although its expected row lists only one parameter.
    EXPECT_EQ(static_cast<int>(std::count(presented.callText.begin(), presented.callText.end(), '?')),
              presented.paramCount);
    EXPECT_EQ(presented.paramCount, static_cast<int>(expected.parameters.size()) + 1);
    EXPECT_EQ(presented.defaultType, ServerRecordset::snapshot);

    // A wrong size ends the test here, since the loop below reads presented.parameters at i + 1.
    // The extra element is the return value, which the expected row names separately, and it
    // guarantees that front() exists.
    ASSERT_EQ(presented.parameters.size(), expected.parameters.size() + 1);
    const ExpectedParameter& returnValue = presented.parameters.front();
    EXPECT_EQ(returnValue.name, expected.returnValueName);
    EXPECT_EQ(returnValue.kind, platform::odbc::FieldKind::Long);
    EXPECT_EQ(returnValue.direction, Direction::Out);
    // This is the value before any call has run. One class starts at 0, the others at -1, so only
    // for those others can -1 be told from a returned 0.
    EXPECT_EQ(presented.initialReturnValue, expected.className == "CCallReadTorvaIISettings" ? 0 : -1);
    for (std::size_t i = 0; i < expected.parameters.size(); ++i) {
        const ExpectedParameter& want = expected.parameters[i];
        const ExpectedParameter& have = presented.parameters[i + 1];
        // Adds position and name to each failure in this pass. Position 1 is the first parameter
        // after the return value.
        SCOPED_TRACE("position " + std::to_string(i + 1) + " " + want.name);
        EXPECT_EQ(have.name, want.name);
        EXPECT_EQ(have.kind, want.kind);
        EXPECT_EQ(have.maxLength, want.maxLength);
        EXPECT_EQ(have.direction, want.direction);
    }
}

// The class name becomes part of the test name, so it must be unique among the rows and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryProcedure, ProcedureCatalogue, ::testing::ValuesIn(ExpectedProcedures()),
                         [](const auto& info) { return info.param.className; });

TEST(ProcedureCatalogue, EveryClassIsInTheCatalogue) {
    // Each row has already been matched to a class by its unique name. Equal sizes then mean that
    // no class is left without a row.
    EXPECT_EQ(Classes().size(), ExpectedProcedures().size());
}

TEST(ProcedureCatalogue, FlagsIsCharInTheReadAndVarcharInTheWrite) {
    // Finds the text type by the parameter's name, brackets included, so the test does not depend
    // on its position.
    const auto flagsType = [](const PresentedProcedure& procedure) {
        for (std::size_t i = 0; i < procedure.parameters.size(); ++i) {
            if (procedure.parameters[i].name == "[@Flags]") {
                return procedure.textTypes[i];
            }
        }
        ADD_FAILURE() << "no [@Flags]";
        // Reached only after the failure is recorded; the lambda still has to return something.
        return TextType::Varchar;
    };
    EXPECT_EQ(flagsType(present<CCallReadTorvaIISettings>()), TextType::Char);
    EXPECT_EQ(flagsType(present<CCallWriteTorvaIISettings>()), TextType::Varchar);
}

TEST(ProcedureCatalogue, TheContentlessMemberNamesItsOwnDataSourceButBindsNothing) {
    // Built directly, as this class has no entry in Classes() and so is not reached by the tests
    // above.
    CCallInsertReg recordset(nullptr);
    EXPECT_EQ(recordset.GetDefaultConnect(), "ODBC;DSN=LX_TEST");
    EXPECT_EQ(recordset.GetDefaultSQL(), "");
    EXPECT_EQ(recordset.m_nParams, 0);
    EXPECT_EQ(recordset.m_nFields, 0);
    EXPECT_EQ(CCallUpdateDbVersion(nullptr).GetDefaultConnect(), "");
}

} // namespace
