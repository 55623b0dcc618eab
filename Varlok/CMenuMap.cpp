/*
 * Finds a menu item's string id by scanning a flat table of blocks. A header row, with the menu id
 * in its commandId, opens each block. Only the block of the wanted menu is searched, so two menus
 * may use the same command id.
 */
#include "Varlok/CMenuMap.h"

#include "Varlok/CTranslationsManager.h"
#include "Varlok/MenuMapTable.h"

#include <string>

namespace {

bool isEndRow(const MenuMapRow& row) {
    return row.popup == -1 && row.commandId == -1;
}

bool isHeaderRow(const MenuMapRow& row) {
    return row.popup == 0;
}

bool isItemRow(const MenuMapRow& row) {
    return !isHeaderRow(row) && row.previous == -1;
}

} // namespace

DWORD CMenuMap::FindIDS(DWORD, int, UINT commandId, CTranslationsManager* manager, UINT menuId) const {
    const auto rows = MenuMapRows();
    auto row = rows.begin();
    while (row != rows.end() && !isEndRow(*row) &&
           !(isHeaderRow(*row) && static_cast<UINT>(row->commandId) == menuId))
        ++row;
    if (row == rows.end() || isEndRow(*row))
        return 0;
    // The block ends at the next menu's header or at the end row.
    for (++row; row != rows.end() && !isEndRow(*row) && !isHeaderRow(*row); ++row) {
        if (!isItemRow(*row) || static_cast<UINT>(row->commandId) != commandId)
            continue;
        // The text is dropped: the look-up is made only for what it logs, and the id is returned
        // either way.
        if (manager) {
            std::string text;
            manager->GetTranslation(static_cast<DWORD>(row->stringId), text, eLangCurrent, false, false);
        }
        return static_cast<DWORD>(row->stringId);
    }
    return 0;
}
