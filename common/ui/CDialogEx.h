#pragma once
// The suite's dialog base: a status bar and a toolbar with idle updates,
// menu prompts and translated tooltips; the caption and controls translated
// through the dialog map; modal and modeless use; and a catch-all around
// each of its handlers that logs a failure and carries on.

#include "common/ui/CommandUpdate.h"
#include "common/ui/DialogExBars.h"
#include "platform/ui/CDialog.h"

#include <string>

class CDlgMap;
class CMenuMap;
class CUtilities;
class CTranslationsManager;
class QMenu;

inline constexpr UINT kIdleTimerId = 666;

class CDialogEx : public CDialog, public CommandUpdateTarget {
public:
    // Takes the maps, the log and the translations from the running program;
    // tells the user when there are no translations.
    explicit CDialogEx(UINT templateId, QWidget* parent = nullptr);
    // Without a template, a log or translations: takes the two maps only.
    CDialogEx();
    ~CDialogEx() override;

    INT_PTR DoModal() override;

    // Bars below the menu: a status bar (the default indicators when ids is
    // null) and, for a toolbar id other than 0, a toolbar; the controls move
    // down and the window grows to make room.
    BOOL CreateBars(BOOL toolTips, BOOL statusBar, const UINT* indicatorIds, int indicatorCount,
                    UINT toolbarId, DWORD toolbarStyle);
    BOOL SetStatusText(UINT stringId);
    BOOL SetStatusText(std::string text);
    [[nodiscard]] CDialogExStatusBar* GetStatusBar() const { return m_wndStatusBar; }
    [[nodiscard]] CDialogExToolBar* GetToolBar() const { return m_wndToolBar; }

    // Translates the window and every window below it.
    static void UpdateDlgControls(QWidget* window, UINT dialogId, const CDlgMap* dialogMap,
                                  CTranslationsManager* translations, int depth);
    void TranslateControls();
    // Lets the user choose a language; true when it changed and the dialog was translated again.
    bool ChangeLanguage(const std::string& title);
    // Derived dialogs build and translate their menus here.
    virtual void SetupMenu();

    // Removes every item; popups are detached, not destroyed.
    static void EmptyMenu(QWidget* menu);
    BOOL FindMenuItem(QWidget* menu, UINT commandId, QMenu*& holder, int& position) const;
    // Dumps the menu tree into the log, under the log lock.
    void WalkMenu(const char* title, QWidget* menu, int level);

    BOOL OnCommand(UINT id) override;
    BOOL UpdateCommandUI(CCmdUI& state) override;

    // Shows a prompt in the status pane; returns the prompt shown before.
    UINT OnSetMessageString(UINT stringId);
    // A menu item became the selected one (flags 0xFFFF: the menu closed).
    void OnMenuSelect(UINT itemId, UINT flags);
    // The tooltip of a control or toolbar button; empty when it has none.
    std::string OnToolTipText(UINT id);
    BOOL OnKickIdle(int idleCount);

    [[nodiscard]] UINT TrackedId() const { return m_nIDTracking; }
    [[nodiscard]] bool IsModalRun() const { return m_bModal; }

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT id) override;
    virtual void OnEnterIdle();
    virtual void OnSize(int width, int height);
    virtual void OnMouseMove();
    virtual void OnStatusBarCheck();
    virtual void OnToolBarCheck();
    virtual void OnUpdateKeyIndicator(CCmdUI& state);
    virtual void OnUpdateStatusBarMenu(CCmdUI& state);
    virtual void OnUpdateToolBarMenu(CCmdUI& state);

    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    std::string m_strStatusText;
    CDlgMap* m_pDlgMap;
    CMenuMap* m_pMenuMap;
    CUtilities* m_pUtils;
    CTranslationsManager* m_pTranslations;
    CDialogExStatusBar* m_wndStatusBar = nullptr; // a child window
    CDialogExToolBar* m_wndToolBar = nullptr;     // a child window
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;
    int m_nToolTipPromptState = 0;
    BOOL m_bToolTipsOn = FALSE;
    BOOL m_bStatusBarCreated = FALSE;
    BOOL m_bToolBarCreated = FALSE;
    BOOL m_bModeless = TRUE;
    BOOL m_bModal = FALSE;
    UINT m_nIdleTimer = 0;
    int m_nStatusTextId = -1;

private:
    [[nodiscard]] std::string Translated(UINT id) const;
    void SetPromptPane(const std::string& text);
    void ConnectMenuPrompts();
    // A menu item selected, its prompt shown as a menu's idle time shows it.
    void SelectMenuItem(UINT itemId, UINT flags);
    void ConnectIdleProcessing();
    // The controls and bars below the menu, as the client area holds them.
    void MoveControls(int dy);
    void RepositionBars();
    void ToggleBar(QWidget* bar, bool movesControls);
    [[nodiscard]] bool IsMainWindow() const;
    void ShowToolTip(UINT id, const QPoint& globalPos);
};

// Translates any dialog or property page with the running program's map and translations.
void TranslateDialog(QWidget* window, UINT dialogId);

// The text of a menu item, by command or by position; returns its length.
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
int GetMenuItemText(QWidget* menu, UINT item, std::string& text, UINT flags);
