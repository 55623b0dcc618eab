#pragma once
// A dialog with nothing of its own beyond its template.

#include "platform/ui/CDialog.h"
#include "resource_ids/SyncIds.h"

class CEmptyDlg : public CDialog {
public:
    static constexpr UINT IDD = saplow::ids::IDD_EMPTY;

    explicit CEmptyDlg(QWidget* parent = nullptr) : CDialog(IDD, parent) {}
};
