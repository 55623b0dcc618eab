#pragma once
// A splash window: a dialog template shown without border or caption,
// centred and above the other windows, that closes after a period or at a
// click and then raises the program's main window.

#include "platform/ui/CDialog.h"

class CSplashWnd : public CDialog {
public:
    CSplashWnd(UINT templateId, UINT periodMs, QWidget* parent = nullptr);

    // Shown modeless; FALSE when the template is missing.
    BOOL Show();

protected:
    BOOL OnInitDialog() override;
    void OnTimer(UINT id) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Finish();

    UINT m_periodMs;
};
