#pragma once
// Which string id gives the text of each menu item of the suite. One
// constant table shared by every program.

#include "platform/WinTypes.h"

class CTranslationsManager;

class CMenuMap {
public:
    CMenuMap() = default;
    virtual ~CMenuMap() = default;
    CMenuMap(const CMenuMap&) = delete;
    CMenuMap& operator=(const CMenuMap&) = delete;

    // The string id of a command of a menu, looked up (and its translation
    // fetched, so that a missing text is logged) within that menu's block;
    // 0 when the menu or the command is not listed. The first two arguments
    // are not used.
    DWORD FindIDS(DWORD unused, int unusedToo, UINT commandId, CTranslationsManager* manager,
                  UINT menuId) const;
};
