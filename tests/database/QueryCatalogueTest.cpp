/*
 * Compares query classes and SQL texts with expected lists, without a server: the recordsets are
 * built on a null connection and not opened. For the columns, each expected entry names a class,
 * QueryClasses finds the function for that name, and presentQuery builds the recordset and copies
 * out what it binds. The other tests compare statement texts: those GetDefaultSQL returns, the
 * constants an opener puts into a recordset, and the sets of the two location readers. A new query
 * class needs an entry both in QueryClasses and in ExpectedQueries, as their sizes must agree.
 */
#include "database/DeviceQueries.h"
#include "database/LocationQueries.h"
#include "database/LocationStatements.h"
#include "database/MapQueries.h"
#include "database/SettingsQueries.h"
#include "platform/text/StringFormat.h"
#include "tests/database/ExpectedQueries.h"
#include "tests/database/ExpectedStatements.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

namespace expected = expected_statements;

struct PresentedQuery {
    std::string className;
    int fieldCount;
    UINT defaultType;
    std::vector<ExpectedColumn> columns;
};

template <class C> PresentedQuery presentQuery() {
    C recordset(nullptr);
    // The count comes from the recordset and the columns from the class's table, so the test can
    // notice when the two disagree. The name is taken from the table too, which exposes a map key
    // set to the wrong class.
    PresentedQuery presented{C::Table().className, recordset.m_nFields, recordset.m_nDefaultType, {}};
    for (const auto& field : C::Table().columns) {
        presented.columns.push_back({field.name, field.kind, field.maxLength});
    }
    return presented;
}

// Holds functions, not finished results, so a recordset is built when a test asks for it. The
// static map is one object for all callers; find and end, called separately in the test, must come
// from the same map.
const std::map<std::string, std::function<PresentedQuery()>>& QueryClasses() {
    static const std::map<std::string, std::function<PresentedQuery()>> classes{
        {"CSelectCountries", presentQuery<CSelectCountries>},
        {"CSelectCountryDbToDownload", presentQuery<CSelectCountryDbToDownload>},
        {"CSelectLocaTypesFlagsToDownload", presentQuery<CSelectLocaTypesFlagsToDownload>},
        {"CSelectRadarBandFlags", presentQuery<CSelectRadarBandFlags>},
        {"CGetDateTimeFromTorvaIISettings", presentQuery<CGetDateTimeFromTorvaIISettings>},
        {"CSelectLocationTypes", presentQuery<CSelectLocationTypes>},
        {"CSelectDownloadedLocations", presentQuery<CSelectDownloadedLocations>},
        {"CLocationDatabases", presentQuery<CLocationDatabases>},
        {"CCompareLocations", presentQuery<CCompareLocations>},
        {"CLocationsForDownload", presentQuery<CLocationsForDownload>},
        {"CDeviceSettings", presentQuery<CDeviceSettings>},
        {"CSunrise", presentQuery<CSunrise>},
        {"CSelectMess", presentQuery<CSelectMess>},
        {"CSelFir", presentQuery<CSelFir>},
        {"CSelectMessage", presentQuery<CSelectMessage>},
        {"CSelectLocForDev", presentQuery<CSelectLocForDev>},
        {"CSelectSnWithPCB", presentQuery<CSelectSnWithPCB>},
        {"CTorvaBusLocations", presentQuery<CTorvaBusLocations>},
        {"CSelectGatsos", presentQuery<CSelectGatsos>},
        {"CSelectSpecs", presentQuery<CSelectSpecs>},
        {"CSelectRoads", presentQuery<CSelectRoads>},
        {"CSelectLegs", presentQuery<CSelectLegs>},
        {"CSelectPeriods", presentQuery<CSelectPeriods>},
        {"CSelectTimes", presentQuery<CSelectTimes>},
    };
    return classes;
}

class QueryCatalogue : public ::testing::TestWithParam<ExpectedQuery> {};

TEST_P(QueryCatalogue, ColumnsAreBoundInTheOrderTheStatementsReturnThem) {
    const ExpectedQuery& want = GetParam();
    const auto found = QueryClasses().find(want.className);
    // Fatal, because the next line calls through the iterator.
    ASSERT_NE(found, QueryClasses().end());
    const PresentedQuery have = found->second();
    EXPECT_EQ(have.className, want.className);
    EXPECT_EQ(have.fieldCount, static_cast<int>(want.columns.size()));
    // These two open as dynaset by default and every other class as snapshot; another dynaset
    // class has to be added to this condition.
    const bool dynaset = want.className == "CDeviceSettings" || want.className == "CSelFir";
    EXPECT_EQ(have.defaultType, dynaset ? ServerRecordset::dynaset : ServerRecordset::snapshot);
    ASSERT_EQ(have.columns.size(), want.columns.size());
    for (std::size_t i = 0; i < want.columns.size(); ++i) {
        SCOPED_TRACE(want.columns[i].name);
        EXPECT_EQ(have.columns[i].name, want.columns[i].name);
        EXPECT_EQ(have.columns[i].kind, want.columns[i].kind);
        EXPECT_EQ(have.columns[i].maxLength, want.columns[i].maxLength);
    }
}

// The class name becomes part of the test's name, so a failure shows which query broke. GoogleTest
// requires these names to be unique.
INSTANTIATE_TEST_SUITE_P(EveryQuery, QueryCatalogue, ::testing::ValuesIn(ExpectedQueries()),
                         [](const auto& info) { return info.param.className; });

TEST(QueryCatalogue, EveryClassIsInTheCatalogue) {
    // The test above finds each expected class in the map; equal sizes then leave no class in the
    // map without an expected entry.
    EXPECT_EQ(QueryClasses().size(), ExpectedQueries().size());
}

TEST(QueryStatements, FixedAndPresetStatementsAreTheServersOwn) {
    EXPECT_EQ(CDeviceSettings(nullptr).GetDefaultSQL(), expected::kDeviceSettings);
    // The default may be a bare table name, which is completed with the bound columns on opening,
    // or empty, in which case m_strSQL has to be set before Open.
    EXPECT_EQ(CSunrise(nullptr).GetDefaultSQL(), "[dbo].[Sunrise]");
    EXPECT_EQ(CSelFir(nullptr).GetDefaultSQL(), expected::kFirmware);
    EXPECT_EQ(CTorvaBusLocations(nullptr).GetDefaultSQL(), expected::kTorvaBusLocations);
    EXPECT_EQ(CLocationDatabases(nullptr).GetDefaultSQL(), "[LocationDatabases]");
    EXPECT_EQ(CLocationsForDownload(nullptr).GetDefaultSQL(), expected::kLocationsForDownload);
    EXPECT_EQ(CSelectLocForDev(nullptr).GetDefaultSQL(), expected::kLocForDev);
    EXPECT_EQ(CSelectCountries(nullptr).GetDefaultSQL(), "") << "the opener fills it";
}

TEST(QueryStatements, BuiltStatementsAreFormattedFromTheInputsEachTime) {
    CSelectGatsos gatsos(nullptr);
    gatsos.m_TypeId = 7;
    gatsos.m_CountryCode = 44;
    EXPECT_EQ(gatsos.GetDefaultSQL(), platform::formatString(expected::kGatsos, 7u, 44u));
    // Changing one input on the same object must show in the next text; a statement kept from the
    // first call would still say 44.
    gatsos.m_CountryCode = 3;
    EXPECT_EQ(gatsos.GetDefaultSQL(), platform::formatString(expected::kGatsos, 7u, 3u));
    CSelectSpecs specs(nullptr);
    specs.m_TypeId = 9;
    // Held in the unsigned member, -2 is 4294967294, while the expected text is formatted from a
    // signed -2; the two texts must still agree.
    specs.m_CountryCode = static_cast<DWORD>(-2);
    EXPECT_EQ(specs.GetDefaultSQL(), platform::formatString(expected::kSpecs, 9u, -2));
    CSelectRoads roads(nullptr);
    roads.m_LocationId = 5;
    roads.m_LegType = 6;
    EXPECT_EQ(roads.GetDefaultSQL(), platform::formatString(expected::kRoads, 5u, 6u));
    CSelectLegs legs(nullptr);
    legs.m_RoadId = 8;
    EXPECT_EQ(legs.GetDefaultSQL(), platform::formatString(expected::kLegs, 8u));
    CSelectPeriods periods(nullptr);
    periods.m_LocationId = 4;
    EXPECT_EQ(periods.GetDefaultSQL(), platform::formatString(expected::kPeriods, 4u));
    CSelectTimes times(nullptr);
    times.m_LocationId = 4;
    EXPECT_EQ(times.GetDefaultSQL(), platform::formatString(expected::kTimes, 4u));
    CSelectSnWithPCB serial(nullptr);
    serial.m_PCBSerialNumber = 987654;
    EXPECT_EQ(serial.GetDefaultSQL(), platform::formatString(expected::kSnWithPCB, 987654u));
}

TEST(QueryStatements, TheOpenersStatementsAreTheServersOwn) {
    namespace s = settings_statements;
    namespace d = device_statements;
    // The pairs hold std::string, so characters are compared even where a constant is a pointer.
    // Placeholders are still unfilled in these texts.
    const std::pair<std::string, std::string> cases[] = {
        {s::kAllCountries, expected::kAllCountries},
        {s::kCountryById, expected::kCountryById},
        {s::kCountriesNotChosen, expected::kCountriesNotChosen},
        {s::kAllLocationTypes, expected::kAllLocationTypes},
        {s::kLocationTypesNotChosen, expected::kLocationTypesNotChosen},
        {s::kCountryDbToDownload, expected::kCountryDbToDownload},
        {s::kLocaTypesFlagsToDownload, expected::kLocaTypesFlagsToDownload},
        {s::kRadarBandFlags, expected::kRadarBandFlags},
        {s::kSettingsDates, expected::kSettingsDates},
        {d::kDeviceSettingsFilter, expected::kDeviceSettingsFilter},
        {d::kSunriseFilter, expected::kSunriseFilter},
        {d::kKtMessage, expected::kKtMessage},
        {d::kUnitMessage, expected::kUnitMessage},
        {d::kCountryMessage, expected::kCountryMessage},
        {d::kFirmwareFilter, expected::kFirmwareFilter},
    };
    for (const auto& [have, want] : cases) {
        EXPECT_EQ(have, want);
    }
}

TEST(LocationStatements, BothReadersRunTheServersOwnStatements) {
    const LocationStatements& plain = PlainReaderStatements();
    const LocationStatements& alive = KeepAliveReaderStatements();
    // databasesToDownload is held to one expected text for both readers; the other seven
    // statements have an expected text for each.
    const std::pair<std::string, std::string> cases[] = {
        {plain.downloadedTypes, expected::kPlainS1},
        {plain.databasesToDownload, expected::kBothS2},
        {plain.databasesDownloaded, expected::kPlainS3},
        {plain.downloadedDatabaseOfCountry, expected::kPlainS4},
        {plain.fullSet, expected::kPlainS5},
        {plain.deletedSet, expected::kPlainS6},
        {plain.changedSet, expected::kPlainS7},
        {plain.newSet, expected::kPlainS8},
        {alive.downloadedTypes, expected::kKeepAliveS1},
        {alive.databasesToDownload, expected::kBothS2},
        {alive.databasesDownloaded, expected::kKeepAliveS3},
        {alive.downloadedDatabaseOfCountry, expected::kKeepAliveS4},
        {alive.fullSet, expected::kKeepAliveS5},
        {alive.deletedSet, expected::kKeepAliveS6},
        {alive.changedSet, expected::kKeepAliveS7},
        {alive.newSet, expected::kKeepAliveS8},
    };
    for (const auto& [have, want] : cases) {
        EXPECT_EQ(have, want);
    }
}

TEST(LocationStatements, PlaceholdersAreFilledInTurnWithOrWithoutTheSpaceFlag) {
    // Values go in as they are, in order and with no quotes added, so a list such as 2,3 can fill
    // an IN clause.
    EXPECT_EQ(FillPlaceholders("a = %u AND b IN (% s) AND c = % u OR d IN (%s)", {"1", "2,3", "4", "5"}),
              "a = 1 AND b IN (2,3) AND c = 4 OR d IN (5)");
    // To printf, the percent sign, the space and the o of "off" would form an octal conversion.
    // Here neither that nor %d counts as a placeholder, so an empty value list fits.
    EXPECT_EQ(FillPlaceholders("50% off %d", {}), "50% off %d") << "no conversion of theirs";
    // The numbers of placeholders and values must be equal: two against one throws, and so does
    // one against two.
    EXPECT_THROW((void)FillPlaceholders("%u and %u", {"1"}), std::logic_error);
    EXPECT_THROW((void)FillPlaceholders("%u", {"1", "2"}), std::logic_error);
}

} // namespace
