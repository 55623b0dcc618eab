#pragma once
// The settings program's sheet base: a tabbed property sheet with a status
// bar that shows the idle prompt and the controls' prompts, and translated
// tool tips on the controls of every page.

#include "common/ui/CommandUpdate.h"
#include "common/ui/DialogExBars.h"
#include "platform/ui/CPropertySheet.h"

#include <string>

class CTranslationsManager;

class CPropertySheetEx2 : public CPropertySheet, public CommandUpdateTarget {
public:
    explicit CPropertySheetEx2(const std::string& caption);

    // Tool tips on the pages' controls, and a status bar with the indicators
    // (the default ones when ids is null).
    BOOL CreateBars(BOOL toolTips, BOOL statusBar, const UINT* indicatorIds, int indicatorCount);
    // Every page's controls get their tool tips once the page has a window.
    void WatchToolTips(QWidget* page);
    // Shows a prompt on the status bar; returns the prompt shown before.
    UINT OnSetMessageString(UINT promptId);
    BOOL UpdateCommandUI(CCmdUI& state) override;

    [[nodiscard]] CDialogExStatusBar* GetStatusBar() const { return m_wndStatusBar; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    CTranslationsManager* m_pTranslations;

private:
    [[nodiscard]] std::string Translated(UINT id) const;
    void ShowControlPrompt(QWidget* control, const QPoint& where);

    CDialogExStatusBar* m_wndStatusBar = nullptr; // a child window
    UINT m_nIDLastMessage = 0;
    bool m_bToolTipPrompt = false;
    bool m_bToolTipsOn = false;
};
