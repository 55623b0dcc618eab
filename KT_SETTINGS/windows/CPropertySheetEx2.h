#pragma once
// The settings program's sheet base: a tabbed property sheet with a status
// bar that shows the idle prompt and the controls' prompts, translated tool
// tips on the controls of every page, and a menu and a toolbar when asked;
// run modally or shown without a modal loop.

#include "common/ui/CommandUpdate.h"
#include "common/ui/DialogExBars.h"
#include "platform/ui/CPropertySheet.h"

#include <string>

class QMenuBar;

class CTranslationsManager;

class CPropertySheetEx2 : public CPropertySheet, public CommandUpdateTarget {
public:
    explicit CPropertySheetEx2(const std::string& caption);

    // Tool tips on the pages' controls, and a status bar with the indicators
    // (the default ones when ids is null); a menu and a toolbar of the
    // resource chain for ids other than 0. FALSE when a bar cannot be had.
    BOOL CreateBars(BOOL toolTips, BOOL statusBar, const UINT* indicatorIds, int indicatorCount,
                    UINT menuId = 0, UINT toolbarId = 0, DWORD toolbarStyle = 0);
    INT_PTR DoModal() override;
    // IDOK, IDCANCEL and the bars' commands; the others as the base does.
    BOOL OnCommand(UINT id) override;
    // Every page's controls get their tool tips once the page has a window.
    void WatchToolTips(QWidget* page);
    // Shows a prompt on the status bar; returns the prompt shown before.
    UINT OnSetMessageString(UINT promptId);
    BOOL UpdateCommandUI(CCmdUI& state) override;

    [[nodiscard]] CDialogExStatusBar* GetStatusBar() const { return m_wndStatusBar; }
    [[nodiscard]] CDialogExToolBar* GetToolBar() const { return m_wndToolBar; }
    [[nodiscard]] QMenuBar* GetMenu() const { return m_menu; }
    [[nodiscard]] bool IdleTimerRuns() const { return m_nIdleTimer != 0; }

    // Modal: as the sheet's buttons. Shown by Create: the active page's
    // values are taken back first, and the window goes only when they could be.
    virtual void OnOK();
    virtual void OnCancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The idle updates of the bars of a sheet without a modal loop.
    void timerEvent(QTimerEvent* event) override;
    // A bar shows or hides, and the sheet grows or shrinks by its height.
    void OnToolBarCheck();
    void OnStatusBarCheck();

    CTranslationsManager* m_pTranslations;

private:
    [[nodiscard]] std::string Translated(UINT id) const;
    void ShowControlPrompt(QWidget* control, const QPoint& where);
    void AttachMenu(UINT menuId);
    void ToggleBar(QWidget* bar);
    void OnKickIdle();

    CDialogExStatusBar* m_wndStatusBar = nullptr; // a child window
    CDialogExToolBar* m_wndToolBar = nullptr;     // a child window
    QMenuBar* m_menu = nullptr;                   // a child window
    bool m_bModeless = true;
    bool m_bModalRunning = false;
    int m_nIdleTimer = 0;
    UINT m_nIDLastMessage = 0;
    bool m_bToolTipPrompt = false;
    bool m_bToolTipsOn = false;
};
