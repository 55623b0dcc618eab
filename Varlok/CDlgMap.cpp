#include "Varlok/CDlgMap.h"

#include "Varlok/DlgMapTable.h"

namespace {

bool isEndRow(const DlgMapRow& row) {
    return row.controlId == -1 && row.dialogId == -1 && row.stringId == -1;
}

} // namespace

DWORD CDlgMap::GetIDS(int dialogId, int controlId) const {
    for (const DlgMapRow& row : DlgMapRows()) {
        if (isEndRow(row))
            break;
        if (row.dialogId == dialogId && row.controlId == controlId)
            return row.stringId == -1 ? kNotFound : static_cast<DWORD>(row.stringId);
    }
    return kNotFound;
}
