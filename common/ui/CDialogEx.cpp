/*
 * Runs the shared behaviour of the suite's dialogs: closing, language change, command routing,
 * idle work and tooltips. Qt events arrive in the overrides at the end, which pass them under a
 * guard to virtual handlers such as OnSize and OnMouseMove that derived dialogs can replace. The
 * modal and modeless flags steer how OK and Cancel close the dialog and where idle processing
 * comes from. The maps and translations are fetched from the application object on construction,
 * so that object should exist before a dialog is built.
 */
#include "common/ui/CDialogEx.h"

#include "Varlok/ui/CDynSelLangDlg.h"
#include "common/SuiteApplication.h"
#include "common/Utility.h"
#include "common/ui/HandlerGuard.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/IdleProcessing.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/MenuBuilder.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QResizeEvent>

namespace {

// May be null when no application object exists; the four helpers below then return null instead
// of dereferencing it.
SuiteApplication* application() {
    return GetSuiteApplication();
}

CDlgMap* applicationDialogMap() {
    return application() ? application()->GetDlgMap() : nullptr;
}

CMenuMap* applicationMenuMap() {
    return application() ? application()->GetMenuMap() : nullptr;
}

CUtilities* applicationLog() {
    return application() ? application()->GetUtilities() : nullptr;
}

CTranslationsManager* applicationTranslations() {
    return application() ? application()->GetTranslationsManager() : nullptr;
}

// The handlers of the command updates, each under the catch-all with its name.
struct CommandUpdateHandler {
    UINT id;
    const char* name;
    // A call through a pointer to a virtual member still dispatches virtually, so a derived
    // dialog's override runs although the table names CDialogEx.
    void (CDialogEx::*handler)(CCmdUI&);
};

} // namespace

CDialogEx::CDialogEx(UINT templateId, QWidget* parent)
    : CDialog(templateId, parent), m_pDlgMap(applicationDialogMap()), m_pMenuMap(applicationMenuMap()),
      m_pUtils(applicationLog()), m_pTranslations(applicationTranslations()) {
    // The user is told, but construction goes on with a null m_pTranslations.
    if (!m_pTranslations)
        platform::ui::messageBox("no translations manager", MB_OK);
    ConnectIdleProcessing();
}

CDialogEx::CDialogEx()
    : CDialog(0), m_pDlgMap(applicationDialogMap()), m_pMenuMap(applicationMenuMap()), m_pUtils(nullptr),
      m_pTranslations(nullptr) {
    ConnectIdleProcessing();
}

CDialogEx::~CDialogEx() = default;

INT_PTR CDialogEx::DoModal() {
    // Both flags are set before the base call because OnOK, OnCancel, OnTimer and the idle hook
    // read them while the dialog runs.
    m_bModeless = FALSE;
    m_bModal = TRUE;
    return CDialog::DoModal();
}

void CDialogEx::OnOK() {
    if (!m_bModeless) {
        CDialog::OnOK();
        return;
    }
    // In modeless use a failed UpdateData leaves the window open, so the user can correct the
    // entry. OnCancel skips this step and closes without reading the controls.
    if (UpdateData(TRUE))
        DestroyWindow();
}

void CDialogEx::OnCancel() {
    if (m_bModeless)
        DestroyWindow();
    else
        CDialog::OnCancel();
}

void CDialogEx::SetupMenu() {
    LogMessage("CDialogEx::SetupMenu: empty base implementation", TRACE_DEBUG1);
}

void CDialogEx::TranslateControls() {
    UpdateDlgControls(this, GetTemplateId(), m_pDlgMap, m_pTranslations, 0);
}

// Fetches the map and translations anew on each call, so it also serves windows that do not derive
// from CDialogEx and have no such members.
void TranslateDialog(QWidget* window, UINT dialogId) {
    CDialogEx::UpdateDlgControls(window, dialogId, applicationDialogMap(), applicationTranslations(), 0);
}

bool CDialogEx::ChangeLanguage(const std::string& title) {
    // When no new language is chosen, nothing in the dialog is touched.
    if (!CDynSelLangDlg::DynamicLanguageSelect(title.c_str(), m_pTranslations))
        return false;
    TranslateControls();
    SetupMenu();
    // -1 means that there is no string id to look up again. Otherwise the same id is set once
    // more, which fetches its text in the new language.
    if (m_nStatusTextId != -1)
        SetStatusText(static_cast<UINT>(m_nStatusTextId));
    UpdateData(FALSE);
    return true;
}

// The two bar commands count as handled even if their handler fails, because the guard logs the
// failure and control returns here.
BOOL CDialogEx::OnCommand(UINT id) {
    switch (id) {
    case ID_VIEW_STATUS_BAR:
        RunGuarded("OnStatusBarCheck", [this] { OnStatusBarCheck(); });
        return TRUE;
    case ID_VIEW_TOOLBAR:
        RunGuarded("OnToolBarCheck", [this] { OnToolBarCheck(); });
        return TRUE;
    default:
        return CDialog::OnCommand(id);
    }
}

BOOL CDialogEx::UpdateCommandUI(CCmdUI& state) {
    static constexpr CommandUpdateHandler kHandlers[] = {
        {ID_INDICATOR_NUM, "OnUpdateKeyIndicator", &CDialogEx::OnUpdateKeyIndicator},
        {ID_VIEW_STATUS_BAR, "OnUpdateStatusBarMenu", &CDialogEx::OnUpdateStatusBarMenu},
        {ID_VIEW_TOOLBAR, "OnUpdateToolBarMenu", &CDialogEx::OnUpdateToolBarMenu},
        {ID_INDICATOR_CAPS, "OnUpdateKeyIndicator", &CDialogEx::OnUpdateKeyIndicator},
        {ID_INDICATOR_SCRL, "OnUpdateKeyIndicator", &CDialogEx::OnUpdateKeyIndicator},
    };
    for (const CommandUpdateHandler& entry : kHandlers)
        if (entry.id == state.m_nID) {
            RunGuarded(entry.name, [&] { (this->*entry.handler)(state); });
            // A handler may ask for routing to continue; FALSE then lets the update travel on as
            // if no entry had matched.
            return state.RoutingContinues() ? FALSE : TRUE;
        }
    return FALSE;
}

void CDialogEx::OnTimer(UINT id) {
    // The main window gets its idle work from the hook in ConnectIdleProcessing, so outside a
    // modal run the first tick of any timer removes the idle timer. Other dialogs still do their
    // idle work on that timer's ticks.
    if (IsMainWindow() && m_nIdleTimer && !m_bModal) {
        KillTimer(kIdleTimerId);
        m_nIdleTimer = 0;
    } else if (id == kIdleTimerId) {
        OnKickIdle(0);
    }
    CDialog::OnTimer(id);
}

bool CDialogEx::IsMainWindow() const {
    return platform::ui::mainWindow() == this;
}

// Idle processing: the modal loop while it runs, and the application's
// idle time for the main window, when the event loop has nothing to do.
void CDialogEx::ConnectIdleProcessing() {
    platform::ui::onIdle(this, [this] {
        // Tested at each idle call and not once at connection, since the modal flag, the
        // visibility and the main window can all change after the constructor has run.
        if ((m_bModal && isVisible()) || IsMainWindow())
            RunGuarded("OnKickIdle", [this] { OnKickIdle(0); });
    });
}

bool CDialogEx::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !m_bToolTipsOn)
        return CDialog::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // 0 stands for no control or button found.
    UINT id = 0;
    if (QWidget* under = childAt(help->pos())) {
        if (m_wndToolBar && m_wndToolBar->isAncestorOf(under)) {
            // help->pos() is in dialog coordinates while actionAt expects the toolbar's own, hence
            // mapFrom.
            if (QAction* button = m_wndToolBar->actionAt(m_wndToolBar->mapFrom(this, help->pos())))
                id = platform::ui::commandId(button).value_or(0);
        } else {
            // The widget under the mouse may be an inner part without an id, such as the edit
            // field of a spin box, so the search climbs through the parents until an id turns up
            // or the dialog itself is reached.
            for (QWidget* w = under; w && w != this && !id; w = w->parentWidget())
                id = static_cast<UINT>(platform::ui::controlId(w).value_or(0));
        }
    }
    RunGuarded("OnToolTipText", [&] { ShowToolTip(id, help->globalPos()); });
    return true;
}

void CDialogEx::timerEvent(QTimerEvent* event) {
    // Qt does not support exceptions thrown through its event loop, so the guard must enclose the
    // whole call.
    RunGuarded("OnTimer", [&] { CDialog::timerEvent(event); });
}

void CDialogEx::resizeEvent(QResizeEvent* event) {
    RunGuarded("OnSize", [&] { OnSize(event->size().width(), event->size().height()); });
    // The base call stands outside the guard, so Qt's own resize handling runs even when OnSize
    // fails.
    CDialog::resizeEvent(event);
}

void CDialogEx::mouseMoveEvent(QMouseEvent* event) {
    RunGuardedMouseMove([this] { OnMouseMove(); });
    CDialog::mouseMoveEvent(event);
}
