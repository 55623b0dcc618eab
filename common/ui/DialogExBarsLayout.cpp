// Making, placing, showing and hiding the bars of a CDialogEx, and their idle updates.

#include "common/ui/CDialogEx.h"
#include "platform/ui/ControlIdentity.h"

namespace {

constexpr UINT kDefaultIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// Tests isHidden, not isVisible: a bar already told to show counts as shown even while its dialog
// is not on screen yet.
bool isShown(const QWidget* bar) {
    return bar && !bar->isHidden();
}

} // namespace

// Builds the bars, then makes room for them. A rejected pane list, such as own ids with a count of
// 0, returns FALSE before the toolbar, the resizing and the idle timer.
BOOL CDialogEx::CreateBars(BOOL toolTips, BOOL statusBar, const UINT* indicatorIds, int indicatorCount,
                           UINT toolbarId, DWORD) {
    if (toolTips) {
        m_bToolTipsOn = TRUE;
        setMouseTracking(true);
    }
    if (statusBar) {
        m_wndStatusBar = new CDialogExStatusBar(this);
        const bool ownIds = indicatorIds != nullptr;
        if (!m_wndStatusBar->SetIndicators(
                ownIds ? indicatorIds : kDefaultIndicators,
                ownIds ? indicatorCount : static_cast<int>(std::size(kDefaultIndicators)), m_pTranslations))
            return FALSE;
        // Works before m_bStatusBarCreated is set because SetPromptPane looks only at the bar's
        // pointer.
        OnSetMessageString(AFX_IDS_IDLEMESSAGE);
        ConnectMenuPrompts();
        m_bStatusBarCreated = TRUE;
    }
    if (toolbarId != 0) {
        m_wndToolBar = new CDialogExToolBar(this);
        // A toolbar that no module holds stays empty.
        m_wndToolBar->LoadToolBar(toolbarId & 0xFFFF, Resources());
        m_bToolBarCreated = TRUE;
    }
    if (statusBar || toolbarId != 0) {
        const int toolbarHeight = m_wndToolBar ? m_wndToolBar->sizeHint().height() : 0;
        const int statusHeight = m_wndStatusBar ? m_wndStatusBar->sizeHint().height() : 0;
        // With a toolbar of 30 and a status bar of 22 pixels, the controls move down 30 and a
        // dialog 400 high becomes 452. Showing the bars must precede RepositionBars, which skips
        // hidden ones and measures from the final height.
        MoveControls(toolbarHeight);
        setFixedSize(width(), height() + toolbarHeight + statusHeight);
        for (QWidget* bar : {static_cast<QWidget*>(m_wndToolBar), static_cast<QWidget*>(m_wndStatusBar)})
            if (bar)
                bar->show();
        RepositionBars();
    }
    if (!m_bModal)
        m_nIdleTimer = SetTimer(kIdleTimerId, 100);
    return TRUE;
}

void CDialogEx::MoveControls(int dy) {
    for (QWidget* window : platform::ui::childWindows(this))
        window->move(window->x(), window->y() + dy);
}

void CDialogEx::RepositionBars() {
    if (isShown(m_wndToolBar))
        m_wndToolBar->setGeometry(0, ClientTop(), width(), m_wndToolBar->sizeHint().height());
    if (isShown(m_wndStatusBar)) {
        const int barHeight = m_wndStatusBar->sizeHint().height();
        m_wndStatusBar->setGeometry(0, height() - barHeight, width(), barHeight);
    }
}

// isHidden has to be read before setVisible changes it, since it gives the sign of the change:
// hiding a toolbar 30 high moves the controls up 30 and shortens the dialog by 30. The status bar
// sits below the controls, so its toggle leaves them in place.
void CDialogEx::ToggleBar(QWidget* bar, bool movesControls) {
    const bool nowShown = bar->isHidden();
    bar->setVisible(nowShown);
    const int change = nowShown ? bar->sizeHint().height() : -bar->sizeHint().height();
    if (movesControls)
        MoveControls(change);
    setFixedSize(width(), height() + change);
    RepositionBars();
}

void CDialogEx::OnStatusBarCheck() {
    if (m_bStatusBarCreated && m_wndStatusBar)
        ToggleBar(m_wndStatusBar, false);
}

void CDialogEx::OnToolBarCheck() {
    if (m_bToolBarCreated && m_wndToolBar)
        ToggleBar(m_wndToolBar, true);
}

void CDialogEx::OnSize(int, int) {
    if (m_bStatusBarCreated || m_bToolBarCreated)
        RepositionBars();
}

// Both bars are updated at each call; the result only tells whether further idle calls are wanted,
// TRUE for counts 0 to 2.
BOOL CDialogEx::OnKickIdle(int idleCount) {
    if (m_bStatusBarCreated && m_wndStatusBar)
        m_wndStatusBar->OnIdleUpdateCmdUI(*this);
    if (m_bToolBarCreated && m_wndToolBar)
        m_wndToolBar->OnIdleUpdateCmdUI(*this);
    return idleCount < 3;
}

void CDialogEx::OnUpdateKeyIndicator(CCmdUI& state) {
    UpdateKeyIndicator(state);
}

void CDialogEx::OnUpdateStatusBarMenu(CCmdUI& state) {
    SetBarCheck(state, m_wndStatusBar);
}

void CDialogEx::OnUpdateToolBarMenu(CCmdUI& state) {
    SetBarCheck(state, m_wndToolBar);
}
