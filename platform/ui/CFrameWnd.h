#pragma once
// The main window of a program with a document: a menu bar and a toolbar
// from the resources, a status bar of numbered panes, and a client area
// that a splitter may divide between two views. Menu, toolbar and context
// menu commands all reach OnCommand.

#include "platform/WinTypes.h"
#include "platform/ui/CCmdUI.h"
#include "platform/ui/ResourceChain.h"

#include <QMainWindow>

#include <functional>
#include <span>
#include <string>
#include <vector>

class QLabel;
class QSplitter;
class QToolBar;

inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT ID_VIEW_STATUS_BAR = 59393;
inline constexpr UINT ID_SEPARATOR = 0; // the status bar's message pane
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;

class CFrameWnd : public QMainWindow {
public:
    explicit CFrameWnd(const platform::ui::ResourceModule* ownModule = nullptr);

    // The menu and the toolbar of the resource id; FALSE when the toolbar is missing.
    BOOL LoadFrame(UINT resourceId);
    // One pane per id, in order; ID_SEPARATOR is the message pane, which
    // starts with the idle prompt. A lock key's indicator pane shows its text
    // while the key is on.
    void SetIndicators(std::span<const UINT> paneIds,
                       const std::function<std::string(UINT)>& indicatorText = {});
    void SetPaneText(int index, const std::string& text);
    [[nodiscard]] std::string GetPaneText(int index) const;
    [[nodiscard]] int CommandToIndex(UINT paneId) const;
    void SetMessageText(const std::string& text);

    // Two panes side by side, each given its initial width.
    QSplitter* CreateStaticSplitter(QWidget* left, QWidget* right, int initialWidth);
    [[nodiscard]] QSplitter* GetSplitter() const { return m_splitter; }

    [[nodiscard]] QToolBar* GetToolBar() const { return m_toolBar; }
    [[nodiscard]] QAction* GetToolBarButton(UINT id) const;
    // The top-level popup of the menu bar at the index.
    [[nodiscard]] QMenu* GetSubMenu(int index) const;

    // The base toggles the toolbar and the status bar; TRUE when handled.
    virtual BOOL OnCommand(UINT id);
    // Carried out by the event loop, after the current handler.
    void PostCommand(UINT id);

    [[nodiscard]] const platform::ui::ResourceLookup& Resources() const { return m_resources; }

protected:
    // Before the menu of a click on the menu bar opens.
    virtual void OnInitMenu() {}
    // Whether OnCommand carries the command out: menu items and buttons of
    // other commands are disabled.
    [[nodiscard]] virtual bool HandlesCommand(UINT id) const;
    // The prompt of the command under the mouse, for the message pane.
    virtual void OnSetMessageString(UINT) {}
    // The state of a command's menu item or button. The base enables the
    // commands OnCommand carries out and checks the bars' while they are visible.
    virtual void OnUpdateCommandUI(CCmdUI& state);
    // The mouse leaving a toolbar button brings the idle prompt back.
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Gives each item, submenus included, the state its command's update tells.
    void EnableCommands(QMenu* menu);
    // The same for the toolbar's buttons; run after each command the frame carries out.
    void UpdateToolBarButtons();

private:
    void ConnectPrompts(QMenu* menu);
    void UpdateItem(QAction& item);
    void UpdateKeyIndicators();

    platform::ui::ResourceLookup m_resources;
    QToolBar* m_toolBar = nullptr;
    QSplitter* m_splitter = nullptr;
    std::vector<UINT> m_paneIds;
    std::vector<QLabel*> m_panes;
    std::vector<std::string> m_indicatorTexts; // by pane; empty but for the lock keys' panes
};
