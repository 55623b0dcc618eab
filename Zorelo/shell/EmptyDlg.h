#pragma once
// A dialog with nothing of its own beyond its template.

#include "platform/ui/CDialog.h"

class CEmptyDlg : public CDialog {
public:
    static constexpr UINT IDD = 268;

    explicit CEmptyDlg(QWidget* parent = nullptr) : CDialog(IDD, parent) {}
};
