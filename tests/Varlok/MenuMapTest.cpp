/*
 * Checks the lookup from a menu and command to a text id, and the shape of the table behind it.
 * The lookups run without a translations manager, except for one test that passes the manager of a
 * temporary LanguageTables.
 */
#include "Varlok/CMenuMap.h"
#include "Varlok/MenuMapTable.h"
#include "resource_ids/SyncIds.h"
#include "tests/Varlok/LanguageTables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace saplow::ids;

struct MenuLookup {
    UINT menu;
    UINT command;
    // 0 where the lookup is to find nothing.
    DWORD expected;
};

constexpr MenuLookup kMenuLookups[] = {
    {226, 32770, 525},
    {226, 32772, 523},
    {IDR_SYNC_MENU, ID_DOWNLOAD, IDS_MENU_DOWNLOAD},
    {IDR_SYNC_MENU, ID_ABOUT, IDS_MENU_ABOUT},
    {137, 32783, 544},
    {110, 59393, 529},
    {145, 32800, 34265},
    // Listed, but in another menu's block: the search stops at the block's end.
    {226, 32773, 0},
    {150, 32770, 0},
    // Not listed: "Delete journey" and any separator.
    {137, 32777, 0},
    {137, 0, 0},
    // Popup rows carry no command.
    {226, 0xFFFFFFFF, 0},
    {999, 32770, 0},
};

TEST(MenuMap, FindIDSLooksOnlyWithinTheMenusBlock) {
    const CMenuMap map;
    for (const MenuLookup& lookup : kMenuLookups)
        EXPECT_EQ(map.FindIDS(0, 0, lookup.command, nullptr, lookup.menu), lookup.expected)
            << lookup.menu << "/" << lookup.command;
}

TEST(MenuMap, FindIDSAsksForTheTranslationOfWhatItFinds) {
    testing_support::LanguageTables tables;
    // tables owns the manager handed over below, so it has to live through the call.
    const CMenuMap map;
    EXPECT_EQ(map.FindIDS(0, 0, ID_EXIT, &tables.manager(), IDR_SYNC_MENU), IDS_MENU_EXIT_SYNC);
}

TEST(MenuMap, TheTableHasSeventyOneRowsAndItsEndRow) {
    const auto rows = MenuMapRows();
    ASSERT_EQ(rows.size(), 72u);
    // The end row counts towards the 72 and is told by its popup of -1.
    EXPECT_EQ(rows.back().popup, -1);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const MenuMapRow& r) { return r.popup == 0; }), 8);
}

} // namespace
