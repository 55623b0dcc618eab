/*
 * Checks the lookups that take a table, a column and a list of column and value filters and hand
 * back one DbVariant. The New forms give the same kind of result in a unique_ptr. An empty variant
 * stands for no row as well as for a failed query, so the result alone does not tell them apart;
 * of the forms tried with a missing table, NewSelectValue alone also reports the failure to the
 * notice sink.
 */
#include "database/CountryIdLookup.h"
#include "database/DatabaseNotice.h"
#include "database/OneValueLookups.h"
#include "tests/database/ServerFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

class OneValueLookupTest : public ServerDatabaseTest {};

TEST_F(OneValueLookupTest, GivesTheFirstRowsValueInTheColumnsOwnTypeOrAsText) {
    EXPECT_EQ(SelectValue(m_db, "[ID_Country]", "[Countries]", {{"[Code]", LONG{3}}}), DbVariant{LONG{13}});
    EXPECT_EQ(SelectValue(m_db, "Name", "Countries", {{"Code", LONG{3}}}), DbVariant{std::string("France")});
    EXPECT_EQ(SelectValue(m_db, "Code", "Countries", {{"Name", std::string("Far")}}, VariantRequest::Text),
              DbVariant{std::string("40")});
    EXPECT_EQ(SelectValue(m_db, "Message", "KtMessages", {{"ID_Message", LONG{7}}}),
              (DbVariant{std::vector<BYTE>{'K', 'T'}}));
    EXPECT_EQ(SelectValue(m_db, "Sunrise", "Sunrise", {{"DayOfYear", LONG{61}}, {"Sunset", LONG{1061}}}),
              DbVariant{LONG{361}});
}

TEST_F(OneValueLookupTest, MaxAndMinOrderByTheColumn) {
    EXPECT_EQ(SelectMaxValue(m_db, "Code", "Countries", {}), DbVariant{LONG{40}});
    EXPECT_EQ(SelectMinValue(m_db, "Code", "Countries", {}), DbVariant{LONG{0}});
    const std::unique_ptr<DbVariant> newest =
        NewSelectMaxValue(m_db, "[LastUpdate]", "[dbo].[TorvaIISettings]", {});
    EXPECT_NE(TimeOf(*newest), 0);
    EXPECT_EQ(*NewSelectMinValue(m_db, "Sunset", "Sunrise", {}), DbVariant{LONG{1001}});
}

TEST_F(OneValueLookupTest, NoRowOrAFailureGivesNothing) {
    EXPECT_EQ(SelectValue(m_db, "ID_Country", "Countries", {{"Code", LONG{99}}}), DbVariant{});
    EXPECT_EQ(SelectValue(m_db, "NoSuchColumn", "Countries", {}), DbVariant{});
    EXPECT_EQ(LongOf(SelectValue(m_db, "ID_Country", "Countries", {{"Code", LONG{99}}})), 0);
}

TEST_F(OneValueLookupTest, ValuesAreBoundNotPastedIntoTheStatement) {
    // Pasted between quotes, this text would close the literal after 1 and add a condition true
    // for every row; bound, it is compared whole and matches no device.
    EXPECT_EQ(SelectValue(m_db, "ID_Device", "Devices", {{"SerialNumber", std::string("1' OR '1' = '1")}}),
              DbVariant{});
    EXPECT_EQ(SelectValue(m_db, "Score", "Devices", {{"SerialNumber", std::string("1292316714")}}),
              DbVariant{LONG{5}});
}

TEST_F(OneValueLookupTest, OnlyTheNewFormOfTheValueLookupTellsTheUserOfAFailure) {
    std::vector<std::string> notices;
    SetDatabaseNoticeSink([&](const std::string& text) { notices.push_back(text); });
    EXPECT_EQ(*NewSelectValue(m_db, "Code", "NoSuchTable", {}), DbVariant{});
    EXPECT_EQ(*NewSelectMaxValue(m_db, "Code", "NoSuchTable", {}), DbVariant{});
    EXPECT_EQ(SelectValue(m_db, "Code", "NoSuchTable", {}), DbVariant{});
    // The sink refers to the local vector, so it is replaced before the vector goes, and ahead of
    // the ASSERT that may leave the test early.
    SetDatabaseNoticeSink({});
    ASSERT_EQ(notices.size(), 1u);
    // PostgreSQL folds an unquoted name to lower case before it looks it up, hence the spelling.
    EXPECT_THAT(notices[0], HasSubstr("nosuchtable"));
}

TEST_F(OneValueLookupTest, TheSettingsDecoderFindsACountrysKeyByItsCode) {
    ServerCountryIds countries(m_db);
    EXPECT_EQ(countries.CountryIdOfCode(3), std::optional<LONG>(13));
    EXPECT_EQ(countries.CountryIdOfCode(99), std::nullopt);
}

} // namespace
