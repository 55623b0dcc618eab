#pragma once
// The rows behind CMenuMap: per menu a header row, then per popup its row
// followed by its items from the last to the first; ended by a row of -1.

#include <span>

struct MenuMapRow {
    int popup;     // header 0; popup and item: number of the popup, from 1
    int previous;  // popup: listed items of the previous popup; item: -1
    int kind;      // popup 1; item: listed items of its popup
    int index;     // popup: its listed items; item: its index among them, from 0
    int more;      // header 1; popup: 1 when another popup follows
    int stringId;  // header -1
    int commandId; // header: the menu id; popup -1
    int rowNumber; // within the block, from 1; header 0
};

[[nodiscard]] std::span<const MenuMapRow> MenuMapRows();
