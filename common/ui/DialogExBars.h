#pragma once
// The status bar and the toolbar a dialog can carry, with the idle updates
// that frame windows normally give their bars.

#include "common/ui/CommandUpdate.h"
#include "platform/WinTypes.h"
#include "platform/ui/LockKeyState.h"
#include "platform/ui/ResourceChain.h"

#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

#include <map>
#include <string>
#include <vector>

class CTranslationsManager;

inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_VIEW_TOOLBAR = 59392;
inline constexpr UINT ID_VIEW_STATUS_BAR = 59393;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;

class CDialogExStatusBar : public QStatusBar {
public:
    explicit CDialogExStatusBar(QWidget* parent);

    // One pane per id: ID_SEPARATOR is the stretching message pane, any other
    // an indicator showing its id's text while its command is enabled.
    BOOL SetIndicators(const UINT* ids, int count, CTranslationsManager* translations);
    BOOL SetPaneText(int index, const std::string& text);
    [[nodiscard]] std::string GetPaneText(int index) const;
    [[nodiscard]] int GetCount() const { return static_cast<int>(m_panes.size()); }

    // Asks the target about each indicator.
    int OnIdleUpdateCmdUI(CommandUpdateTarget& target);

private:
    struct Pane {
        UINT id;
        QLabel* label;
        std::string text; // an indicator's text when it is on
    };
    std::vector<Pane> m_panes;
};

// A lock key's indicator is enabled while the key is on (never while its
// state is unknown); any other id goes on routing.
void UpdateKeyIndicator(CCmdUI& state);

class CDialogExToolBar : public QToolBar {
public:
    explicit CDialogExToolBar(QWidget* parent);

    // FALSE, leaving the toolbar empty, when no module holds the toolbar.
    BOOL LoadToolBar(UINT id, const platform::ui::ResourceLookup& resources);
    // Forces a button's state; once any is forced, the target no longer
    // drives the toolbar.
    void EnableButton(UINT id, BOOL enable);
    [[nodiscard]] QAction* ButtonOf(UINT id) const;

    int OnIdleUpdateCmdUI(CommandUpdateTarget& target);

private:
    std::map<UINT, BOOL> m_forcedStates; // only FALSE is stored
};
