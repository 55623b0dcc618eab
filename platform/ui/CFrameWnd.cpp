/*
 * Fills a main window with a menu, toolbar and status panes and brings their commands to
 * OnCommand. LoadFrame wires the menu and toolbar, and SetIndicators builds the panes. A command's
 * state passes through UpdateItem, where OnUpdateCommandUI fills a CCmdUI that is then applied to
 * the action: for a menu just before it opens, for the toolbar after a menu, toolbar or posted
 * command. m_paneIds, m_panes and m_indicatorTexts run parallel by index and must be rebuilt
 * together.
 */
#include "platform/ui/CFrameWnd.h"

#include "platform/ui/IdleProcessing.h"
#include "platform/ui/LockKeyState.h"
#include "platform/ui/MenuBuilder.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

CFrameWnd::CFrameWnd(const platform::ui::ResourceModule* ownModule) : m_resources(ownModule) {
    // Lock keys can change while another program has the keyboard, so their state is polled at
    // idle rather than taken from key events.
    platform::ui::onIdle(this, [this] { UpdateKeyIndicators(); });
}

BOOL CFrameWnd::LoadFrame(UINT resourceId) {
    // Looked up before anything is built, so a FALSE return leaves the frame as it was. A missing
    // menu is no failure: the frame then has only its toolbar.
    const platform::ui::ToolbarTemplate* toolbar = m_resources.findToolbar(resourceId);
    if (!toolbar)
        return FALSE;
    if (const platform::ui::MenuTemplate* menu = m_resources.findMenu(resourceId)) {
        QMenuBar* bar = platform::ui::buildMenuBar(*menu, this);
        setMenuBar(bar);
        connect(bar, &QMenuBar::triggered, this, [this](QAction* action) {
            if (const auto id = platform::ui::commandId(action))
                OnCommand(*id);
            UpdateToolBarButtons();
        });
        for (QAction* popup : bar->actions())
            if (QMenu* submenu = popup->menu()) {
                // OnInitMenu runs first, so what it prepares can still affect the item states set
                // next.
                connect(submenu, &QMenu::aboutToShow, this, [this, submenu] {
                    OnInitMenu();
                    EnableCommands(submenu);
                });
                ConnectPrompts(submenu);
            }
    }
    m_toolBar = addToolBar(QString());
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    platform::ui::fillToolbar(*m_toolBar, *toolbar, m_resources);
    for (QAction* button : m_toolBar->actions())
        if (const auto id = platform::ui::commandId(button)) {
            connect(button, &QAction::hovered, this, [this, id = *id] { OnSetMessageString(id); });
            // QAction tells when the mouse comes over a button but not when it leaves; eventFilter
            // watches the button's widget for that.
            m_toolBar->widgetForAction(button)->installEventFilter(this);
        }
    UpdateToolBarButtons();
    connect(m_toolBar, &QToolBar::actionTriggered, this, [this](QAction* action) {
        if (const auto id = platform::ui::commandId(action))
            OnCommand(*id);
        // Qt flips a checkable button's mark by itself on a click, so the refresh puts back the
        // mark the command's update tells. Setting a mark in code does not emit the triggered
        // signal, so this cannot run the command again.
        UpdateToolBarButtons();
    });
    return TRUE;
}

void CFrameWnd::SetIndicators(std::span<const UINT> paneIds,
                              const std::function<std::string(UINT)>& indicatorText) {
    // A second call replaces the panes: the old labels are deleted, which also takes them out of
    // the status bar, and all three lists start afresh.
    m_paneIds.assign(paneIds.begin(), paneIds.end());
    for (QLabel* pane : m_panes)
        delete pane;
    m_panes.clear();
    m_indicatorTexts.clear();
    for (UINT id : m_paneIds) {
        auto* pane = new QLabel(statusBar());
        pane->setObjectName(QStringLiteral("pane%1").arg(id));
        std::string text;
        if (platform::ui::lockKeyOfIndicator(id) && indicatorText) {
            text = indicatorText(id);
            // The pane keeps its width while the key is off.
            pane->setMinimumWidth(QFontMetrics(pane->font()).horizontalAdvance(QString::fromStdString(text)));
        }
        // The message pane takes the spare width; the others are permanent widgets, which stay at
        // the right and are not covered by temporary messages.
        if (id == ID_SEPARATOR)
            statusBar()->addWidget(pane, 1);
        else
            statusBar()->addPermanentWidget(pane);
        m_panes.push_back(pane);
        m_indicatorTexts.push_back(std::move(text));
    }
    // Comes last because an override that writes the prompt with SetMessageText needs the message
    // pane to exist.
    OnSetMessageString(AFX_IDS_IDLEMESSAGE);
}

void CFrameWnd::UpdateKeyIndicators() {
    // The empty test comes first because statusBar() creates a status bar when the window has
    // none, and an idle call should not add one.
    if (m_panes.empty() || !statusBar()->isVisible())
        return;
    for (std::size_t index = 0; index < m_panes.size(); ++index)
        if (const auto key = platform::ui::lockKeyOfIndicator(m_paneIds[index]))
            m_panes[index]->setText(platform::ui::lockKeyState(*key) == platform::ui::LockState::On
                                        ? QString::fromStdString(m_indicatorTexts[index])
                                        : QString());
}

void CFrameWnd::SetPaneText(int index, const std::string& text) {
    if (index >= 0 && static_cast<std::size_t>(index) < m_panes.size())
        m_panes[static_cast<std::size_t>(index)]->setText(QString::fromStdString(text));
}

std::string CFrameWnd::GetPaneText(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_panes.size()
               ? m_panes[static_cast<std::size_t>(index)]->text().toStdString()
               : std::string();
}

// The position in the list given to SetIndicators: with ids {0, 7, 9}, id 9 gives 2 and an
// unlisted id gives -1.
int CFrameWnd::CommandToIndex(UINT paneId) const {
    const auto found = std::find(m_paneIds.begin(), m_paneIds.end(), paneId);
    return found == m_paneIds.end() ? -1 : static_cast<int>(found - m_paneIds.begin());
}

void CFrameWnd::SetMessageText(const std::string& text) {
    // Without a message pane the index is -1, which SetPaneText ignores.
    SetPaneText(CommandToIndex(ID_SEPARATOR), text);
}

QSplitter* CFrameWnd::CreateStaticSplitter(QWidget* left, QWidget* right, int initialWidth) {
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(left);
    m_splitter->addWidget(right);
    // Raises the stretch of the right view, index 1, so that it is favoured when the frame grows.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({initialWidth, initialWidth});
    setCentralWidget(m_splitter);
    return m_splitter;
}

QAction* CFrameWnd::GetToolBarButton(UINT id) const {
    if (!m_toolBar)
        return nullptr;
    const QList<QAction*> actions = m_toolBar->actions();
    // An action without a command id yields an empty optional, which equals no id, so it is never
    // returned.
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [id](QAction* action) { return platform::ui::commandId(action) == id; });
    return found == actions.end() ? nullptr : *found;
}

QMenu* CFrameWnd::GetSubMenu(int index) const {
    // menuBar() would create a bar when there is none; menuWidget() answers null instead.
    const QMenuBar* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (!bar || index < 0 || index >= bar->actions().size())
        return nullptr;
    return bar->actions().at(index)->menu();
}

void CFrameWnd::ConnectPrompts(QMenu* menu) {
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
        if (const auto id = platform::ui::commandId(action))
            OnSetMessageString(*id);
    });
    connect(menu, &QMenu::aboutToHide, this, [this] { OnSetMessageString(AFX_IDS_IDLEMESSAGE); });
}

// A toolbar button's prompt lasts while the mouse is on the button.
bool CFrameWnd::eventFilter(QObject* watched, QEvent* event) {
    // The parent test limits this to the toolbar's own button widgets.
    if (event->type() == QEvent::Leave && m_toolBar && watched->parent() == m_toolBar)
        OnSetMessageString(AFX_IDS_IDLEMESSAGE);
    return QMainWindow::eventFilter(watched, event);
}

void CFrameWnd::EnableCommands(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        // An item that opens a submenu gets no state of its own; its contents are updated instead.
        // The whole tree is thus ready when the top-level popup opens.
        if (QMenu* submenu = action->menu())
            EnableCommands(submenu);
        else
            UpdateItem(*action);
    }
}

void CFrameWnd::UpdateToolBarButtons() {
    if (m_toolBar)
        for (QAction* button : m_toolBar->actions())
            UpdateItem(*button);
}

void CFrameWnd::UpdateItem(QAction& item) {
    if (const auto id = platform::ui::commandId(&item)) {
        // Starts enabled and without a mark, so an update handler that sets neither leaves the
        // item enabled and its mark untouched.
        CCmdUI state(*id);
        OnUpdateCommandUI(state);
        ApplyCommandUI(item, state);
    }
}

void CFrameWnd::OnUpdateCommandUI(CCmdUI& state) {
    // A derived class that carries out more commands in OnCommand must also name them in
    // HandlesCommand, or their items stay disabled unless its own update enables them.
    state.Enable(HandlesCommand(state.m_nID) ? TRUE : FALSE);
    if (state.m_nID == ID_VIEW_TOOLBAR)
        SetBarCheck(state, m_toolBar);
    else if (state.m_nID == ID_VIEW_STATUS_BAR)
        SetBarCheck(state, statusBar());
}

bool CFrameWnd::HandlesCommand(UINT id) const {
    return id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR;
}

BOOL CFrameWnd::OnCommand(UINT id) {
    if (id == ID_VIEW_TOOLBAR && m_toolBar) {
        m_toolBar->setVisible(!m_toolBar->isVisible());
        return TRUE;
    }
    if (id == ID_VIEW_STATUS_BAR) {
        statusBar()->setVisible(!statusBar()->isVisible());
        return TRUE;
    }
    return FALSE;
}

void CFrameWnd::PostCommand(UINT id) {
    // With the frame as context, a command still waiting when the frame is destroyed is dropped.
    QTimer::singleShot(0, this, [this, id] {
        OnCommand(id);
        UpdateToolBarButtons();
    });
}
