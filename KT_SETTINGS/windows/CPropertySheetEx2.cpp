/*
 * Gives the property sheet a menu, a toolbar, a status bar and translated control prompts.
 * CreateBars builds the bars, and clicks in menu and toolbar both arrive at OnCommand. Bar states
 * are refreshed from an idle timer or idle hook through UpdateCommandUI, menu items just before
 * their popup opens. Pages register through WatchToolTips; from then on eventFilter shows a
 * control's prompt as tip and status text and later restores the idle message.
 */
#include "KT_SETTINGS/windows/CPropertySheetEx2.h"

#include "KT_SETTINGS/document/SheetPrompt.h"
#include "Varlok/CTranslationsManager.h"
#include "common/SuiteApplication.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/IdleProcessing.h"
#include "platform/ui/MenuBuilder.h"

#include <QHelpEvent>
#include <QMenuBar>
#include <QTimerEvent>
#include <QToolTip>

namespace {

constexpr UINT kDefaultIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
// Leaves room for a terminator: at most 79 characters of a tip are shown.
constexpr std::size_t kToolTipLength = 80;
constexpr int kIdlePeriodMs = 100;

CTranslationsManager* applicationTranslations() {
    SuiteApplication* application = GetSuiteApplication();
    return application ? application->GetTranslationsManager() : nullptr;
}

} // namespace

CPropertySheetEx2::CPropertySheetEx2(const std::string& caption)
    : CPropertySheet(caption), m_pTranslations(applicationTranslations()) {}

// Gives an empty text when there is no translations manager; callers treat that as having no
// prompt.
std::string CPropertySheetEx2::Translated(UINT id) const {
    std::string text;
    if (m_pTranslations)
        m_pTranslations->GetTranslation(id, text, eLangCurrent, true, false);
    return text;
}

BOOL CPropertySheetEx2::CreateBars(BOOL toolTips, BOOL statusBar, const UINT* indicatorIds,
                                   int indicatorCount, UINT menuId, UINT toolbarId, DWORD) {
    // WatchToolTips reads this when a page initialises, so a page set up earlier keeps to the
    // earlier choice.
    m_bToolTipsOn = toolTips != FALSE;
    if (toolbarId != 0) {
        m_wndToolBar = new CDialogExToolBar(this);
        if (!m_wndToolBar->LoadToolBar(toolbarId & 0xFFFF, platform::ui::ResourceLookup()))
            return FALSE;
        connect(m_wndToolBar, &QToolBar::actionTriggered, this, [this](QAction* button) {
            if (const auto id = platform::ui::commandId(button))
                OnCommand(*id);
        });
        AddAbovePages(m_wndToolBar);
        m_wndToolBar->OnIdleUpdateCmdUI(*this);
    }
    // Above the toolbar.
    if (menuId != 0)
        AttachMenu(menuId);
    // The pages keep their room: the sheet grows by what the bars above them take.
    int above = 0;
    // Only bars above the pages count here, and a bar that was not created is skipped. With a menu
    // 20 high and a toolbar 30 high, the sheet and its minimum height both grow by 50.
    for (const QWidget* bar : {static_cast<QWidget*>(m_menu), static_cast<QWidget*>(m_wndToolBar)})
        if (bar)
            above += bar->sizeHint().height();
    if (above > 0) {
        setMinimumHeight(minimumHeight() + above);
        resize(width(), height() + above);
    }
    // DoModal sets the flag before it enters the base class, so bars created during a modal run
    // start no timer.
    if (!m_bModalRunning)
        m_nIdleTimer = startTimer(kIdlePeriodMs);
    if (!statusBar)
        return TRUE;
    // The count that came with a null list is replaced too, so that it matches the default
    // indicators.
    if (!indicatorIds) {
        indicatorIds = kDefaultIndicators;
        indicatorCount = static_cast<int>(std::size(kDefaultIndicators));
    }
    m_wndStatusBar = new CDialogExStatusBar(this);
    // ShowControlPrompt recognises the status bar by this id and shows no prompt for it.
    platform::ui::setControlIdentity(m_wndStatusBar, static_cast<int>(AFX_IDW_STATUS_BAR), "CStatusBar");
    if (!m_wndStatusBar->SetIndicators(indicatorIds, indicatorCount, m_pTranslations))
        return FALSE;
    AddBelowPages(m_wndStatusBar);
    m_wndStatusBar->OnIdleUpdateCmdUI(*this);
    // This hook keeps the indicators current even when no idle timer was started.
    platform::ui::onIdle(m_wndStatusBar, [this] { m_wndStatusBar->OnIdleUpdateCmdUI(*this); });
    OnSetMessageString(AFX_IDS_IDLEMESSAGE);
    return TRUE;
}

void CPropertySheetEx2::AttachMenu(UINT menuId) {
    // An unknown menu id leaves the sheet without a menu; CreateBars does not treat that as a
    // failure.
    const platform::ui::MenuTemplate* menu = platform::ui::ResourceLookup().findMenu(menuId);
    if (!menu)
        return;
    m_menu = platform::ui::buildMenuBar(*menu, this);
    AddAbovePages(m_menu);
    connect(m_menu, &QMenuBar::triggered, this, [this](QAction* item) {
        if (const auto id = platform::ui::commandId(item))
            OnCommand(*id);
    });
    // Item states are worked out each time a popup is about to show, so check marks follow bars
    // toggled in the meantime. Items that UpdateCommandUI does not handle keep the state they were
    // built with.
    for (QAction* popup : m_menu->actions())
        if (QMenu* submenu = popup->menu())
            connect(submenu, &QMenu::aboutToShow, this, [this, submenu] {
                for (QAction* item : submenu->actions())
                    if (const auto id = platform::ui::commandId(item)) {
                        CCmdUI state(*id);
                        if (UpdateCommandUI(state))
                            ApplyCommandUI(*item, state);
                    }
            });
}

INT_PTR CPropertySheetEx2::DoModal() {
    m_bModeless = false;
    // Set only around the base call, whereas m_bModeless stays false afterwards.
    m_bModalRunning = true;
    const INT_PTR result = CPropertySheet::DoModal();
    m_bModalRunning = false;
    return result;
}

BOOL CPropertySheetEx2::OnCommand(UINT id) {
    switch (id) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    case ID_VIEW_TOOLBAR:
        OnToolBarCheck();
        return TRUE;
    case ID_VIEW_STATUS_BAR:
        OnStatusBarCheck();
        return TRUE;
    default:
        return CPropertySheet::OnCommand(id);
    }
}

void CPropertySheetEx2::OnOK() {
    // A modal sheet is ended by the base class. The call names CPropertySheet because this class's
    // own OnCommand would lead straight back here.
    if (!m_bModeless) {
        (void)CPropertySheet::OnCommand(IDOK);
        return;
    }
    // Without a modal loop the window is closed here; if the active page's values fail validation,
    // it stays open for correction.
    if (CPropertyPage* page = GetActivePage(); page && !page->UpdateData(TRUE))
        return;
    (void)DestroyWindow();
}

void CPropertySheetEx2::OnCancel() {
    if (!m_bModeless) {
        (void)CPropertySheet::OnCommand(IDCANCEL);
        return;
    }
    (void)DestroyWindow();
}

void CPropertySheetEx2::OnToolBarCheck() {
    if (m_wndToolBar)
        ToggleBar(m_wndToolBar);
}

void CPropertySheetEx2::OnStatusBarCheck() {
    if (m_wndStatusBar)
        ToggleBar(m_wndStatusBar);
}

void CPropertySheetEx2::ToggleBar(QWidget* bar) {
    // isHidden tells whether the bar itself was hidden, while isVisible would also be false when
    // only the sheet is not on screen.
    const bool nowShown = bar->isHidden();
    const int change = nowShown ? bar->sizeHint().height() : -bar->sizeHint().height();
    bar->setVisible(nowShown);
    // The minimum has to drop before the resize, or Qt would hold the sheet at its old minimum.
    // Hiding a bar 30 high lowers both by 30, showing it adds them back.
    setMinimumHeight(std::max(0, minimumHeight() + change));
    resize(width(), height() + change);
}

void CPropertySheetEx2::timerEvent(QTimerEvent* event) {
    // Timers of the base class arrive here as well and must be passed on.
    if (event->timerId() != m_nIdleTimer) {
        CPropertySheet::timerEvent(event);
        return;
    }
    OnKickIdle();
}

void CPropertySheetEx2::OnKickIdle() {
    if (m_wndStatusBar)
        m_wndStatusBar->OnIdleUpdateCmdUI(*this);
    if (m_wndToolBar)
        m_wndToolBar->OnIdleUpdateCmdUI(*this);
}

BOOL CPropertySheetEx2::UpdateCommandUI(CCmdUI& state) {
    if (state.m_nID == ID_VIEW_TOOLBAR || state.m_nID == ID_VIEW_STATUS_BAR) {
        SetBarCheck(state, state.m_nID == ID_VIEW_TOOLBAR ? static_cast<QWidget*>(m_wndToolBar)
                                                          : static_cast<QWidget*>(m_wndStatusBar));
        return TRUE;
    }
    UpdateKeyIndicator(state);
    // TRUE tells the caller that the state was handled here and can be applied.
    return state.RoutingContinues() ? FALSE : TRUE;
}

// Id 0 clears the pane. The idle message is written even when its translation is empty, any other
// prompt only when it has text, and then just up to the newline: "Open a file\nOpen" shows "Open a
// file". The id is remembered even without a status bar.
UINT CPropertySheetEx2::OnSetMessageString(UINT promptId) {
    const UINT previous = m_nIDLastMessage;
    if (m_wndStatusBar) {
        if (promptId == 0)
            m_wndStatusBar->SetPaneText(0, {});
        else if (const std::string text = Translated(promptId); promptId == AFX_IDS_IDLEMESSAGE)
            m_wndStatusBar->SetPaneText(0, text);
        else if (!text.empty())
            m_wndStatusBar->SetPaneText(0, text.substr(0, text.find('\n')));
    }
    m_nIDLastMessage = promptId;
    return previous;
}

void CPropertySheetEx2::WatchToolTips(QWidget* page) {
    if (!m_bToolTipsOn)
        return;
    for (QWidget* control : platform::ui::childWindows(page)) {
        control->installEventFilter(this);
        // Without tracking, Qt reports mouse moves only while a button is held, and eventFilter
        // needs them to restore the idle message.
        control->setMouseTracking(true);
    }
    page->installEventFilter(this);
}

void CPropertySheetEx2::ShowControlPrompt(QWidget* control, const QPoint& where) {
    const auto id = platform::ui::controlId(control);
    if (!id || *id == 0 || *id == static_cast<int>(AFX_IDW_STATUS_BAR)) {
        QToolTip::hideText();
        return;
    }
    const SheetPrompt prompt = SplitSheetPrompt(Translated(static_cast<UINT>(*id)));
    if (prompt.status && !prompt.status->empty() && m_wndStatusBar) {
        m_wndStatusBar->SetPaneText(0, *prompt.status);
        // Tells eventFilter that the pane holds a control's prompt that has to be replaced later.
        m_bToolTipPrompt = true;
    }
    const QString tip = QString::fromStdString(prompt.toolTip).left(kToolTipLength - 1);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(where, tip, control);
}

bool CPropertySheetEx2::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && event->type() == QEvent::ToolTip) {
        ShowControlPrompt(widget, static_cast<QHelpEvent*>(event)->globalPos());
        // The event ends here, so that Qt's own tool tip handling does not act on it too.
        return true;
    }
    // The idle message returns once the pointer moves over a watched widget without a control id.
    // The flag keeps this to one write per prompt, and the move itself still goes on to the base
    // class.
    if (event->type() == QEvent::MouseMove && m_bToolTipPrompt && !platform::ui::controlId(widget)) {
        OnSetMessageString(AFX_IDS_IDLEMESSAGE);
        m_bToolTipPrompt = false;
    }
    return CPropertySheet::eventFilter(watched, event);
}
