// The English table is the design language and the fallback of every other:
// it must hold each text that a map or the windows ask for.

#include "Varlok/DlgMapTable.h"
#include "Varlok/MenuMapTable.h"
#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "platform/strings/StringTable.h"
#include "resource_ids/SharedIds.h"
#include "resource_ids/SyncIds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace saplow::ids;

// Asked for by the windows themselves.
constexpr DWORD kAskedByTheWindows[] = {
    // The About box's line, the language chooser's prompt and names, the idle
    // prompt, the indicators and the bar commands.
    IDS_ABOUT_ORIGIN, 36012, 36013, 57345, 59137, 59138, 59139, 59392, 59393,
    // The prompts of the sync program's menu and toolbar.
    ID_DOWNLOAD, ID_SHOW, ID_HIDE, ID_EXIT, ID_UPDATE_REGISTRATION, ID_ABOUT, IDC_START,
    // The server session's failed connection and silent server.
    231, 232, 233, 33669};

platform::StringTable englishTable() {
    auto loaded = platform::loadStringTable(platform::joinPath(platform::programFolder(), "KTRESeng.str"));
    EXPECT_TRUE(loaded.table) << loaded.reason;
    return loaded.table ? std::move(*loaded.table) : platform::StringTable();
}

std::set<DWORD> missingFrom(const platform::StringTable& table, const std::set<DWORD>& ids) {
    std::set<DWORD> missing;
    for (DWORD id : ids)
        if (!table.find(id) || table.find(id)->empty())
            missing.insert(id);
    return missing;
}

TEST(EnglishStrings, HoldEveryStringOfTheDialogMap) {
    std::set<DWORD> ids;
    for (const DlgMapRow& row : DlgMapRows())
        if (row.stringId != -1)
            ids.insert(static_cast<DWORD>(row.stringId));
    EXPECT_GT(ids.size(), 300u);
    EXPECT_EQ(missingFrom(englishTable(), ids), std::set<DWORD>{});
}

TEST(EnglishStrings, HoldEveryStringOfTheMenuMap) {
    std::set<DWORD> ids;
    for (const MenuMapRow& row : MenuMapRows())
        if (row.stringId != -1)
            ids.insert(static_cast<DWORD>(row.stringId));
    EXPECT_EQ(missingFrom(englishTable(), ids), std::set<DWORD>{});
}

TEST(EnglishStrings, HoldEveryStringTheWindowsAskFor) {
    EXPECT_EQ(missingFrom(englishTable(),
                          std::set<DWORD>(std::begin(kAskedByTheWindows), std::end(kAskedByTheWindows))),
              std::set<DWORD>{});
}

TEST(EnglishStrings, HoldTheSuitesLanguagePrompt) {
    const platform::StringTable table = englishTable();
    ASSERT_NE(table.find(32771), nullptr);
    EXPECT_EQ(*table.find(32771), "Select language for Corvantis Software Suite");
}

} // namespace
