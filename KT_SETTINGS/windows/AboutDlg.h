#pragma once
// The settings program's About box: its name and version.

#include "platform/ui/CDialog.h"

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    [[nodiscard]] const char* GetRuntimeClassName() const override { return "CAboutDlg"; }

protected:
    BOOL OnInitDialog() override;
};
