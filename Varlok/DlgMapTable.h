#pragma once
// The rows behind CDlgMap, in lookup order, ended by a row of three -1.

#include <span>

struct DlgMapRow {
    int controlId; // -1: statics without an id of their own
    int dialogId;  // 0: the caption row of the dialog named in controlId
    int stringId;  // -1: no text of its own
};

[[nodiscard]] std::span<const DlgMapRow> DlgMapRows();
