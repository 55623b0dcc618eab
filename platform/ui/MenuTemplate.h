#pragma once
// Menus and toolbars as data, built into Qt menus by MenuBuilder.

#include "platform/WinTypes.h"

#include <span>
#include <string_view>

namespace platform::ui {

enum MenuItemState : unsigned {
    kItemNormal = 0,
    kItemChecked = 1u << 0,
    kItemGrayed = 1u << 1,
};

struct MenuItemTemplate {
    std::string_view text; // empty: a separator
    UINT commandId = 0;
    unsigned state = kItemNormal;
    std::span<const MenuItemTemplate> popup{}; // the items of a nested popup
};

struct MenuTemplate {
    UINT id;
    // The top-level popups; each is an item with a popup of its own.
    std::span<const MenuItemTemplate> popups;
};

inline constexpr UINT kToolbarSeparator = 0;

struct ToolbarTemplate {
    UINT id;
    UINT imageId; // a strip of button images, one per command, left to right
    int buttonWidth;
    int buttonHeight;
    std::span<const UINT> commands; // kToolbarSeparator between groups
};

} // namespace platform::ui
