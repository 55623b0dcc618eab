/*
 * Fills a dialog's status bar and toolbar and keeps them in step with the state of commands. A bar
 * is filled first, by SetIndicators or LoadToolBar; after that its idle update wraps an id in a
 * CCmdUI, offers it to the target and applies the answer only when the target took the command. A
 * pane shows its state by having or losing its text, a button by being enabled or checked. Button
 * states forced off are kept in a map that, while it has entries, shuts the target out of the
 * toolbar.
 */
#include "common/ui/DialogExBars.h"

#include "Varlok/CTranslationsManager.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/StringViewText.h"

#include <QFontMetrics>

namespace {

std::string indicatorText(UINT id, CTranslationsManager* translations) {
    std::string text;
    if (translations)
        translations->GetTranslation(id, text, eLangCurrent, false, true);
    return text;
}

} // namespace

CDialogExStatusBar::CDialogExStatusBar(QWidget* parent) : QStatusBar(parent) {
    platform::ui::setControlIdentity(this, static_cast<int>(AFX_IDW_STATUS_BAR), "CStatusBar");
    setSizeGripEnabled(false);
}

BOOL CDialogExStatusBar::SetIndicators(const UINT* ids, int count, CTranslationsManager* translations) {
    if (!ids || count <= 0)
        return FALSE;
    // A second call replaces the panes; a refused one, with null ids or a count below 1, leaves
    // the old ones standing.
    for (const Pane& pane : m_panes) {
        removeWidget(pane.label);
        delete pane.label;
    }
    m_panes.clear();
    for (int index = 0; index < count; ++index) {
        auto* label = new QLabel(this);
        Pane pane{ids[index], label, {}};
        if (pane.id == ID_SEPARATOR) {
            addWidget(label, 1);
        } else {
            pane.text = indicatorText(pane.id, translations);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            // The label is still empty here, so the width comes from the text it will show later;
            // otherwise the pane would change size as its text comes and goes. Text 28 pixels wide
            // reserves 36.
            label->setMinimumWidth(
                QFontMetrics(label->font()).horizontalAdvance(platform::ui::textOf(pane.text)) + 8);
            addPermanentWidget(label);
        }
        m_panes.push_back(std::move(pane));
    }
    return TRUE;
}

// Changes the label but not pane.text, so an indicator gets its own text or a blank back at the
// next idle update that the target answers.
BOOL CDialogExStatusBar::SetPaneText(int index, const std::string& text) {
    if (index < 0 || index >= GetCount())
        return FALSE;
    m_panes[index].label->setText(platform::ui::textOf(text));
    return TRUE;
}

std::string CDialogExStatusBar::GetPaneText(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return m_panes[index].label->text().toStdString();
}

int CDialogExStatusBar::OnIdleUpdateCmdUI(CommandUpdateTarget& target) {
    if (!isVisible() || !parentWidget())
        return 0;
    for (Pane& pane : m_panes) {
        if (pane.id == ID_SEPARATOR)
            continue;
        CCmdUI state(pane.id);
        if (target.UpdateCommandUI(state))
            pane.label->setText(state.IsEnabled() ? platform::ui::textOf(pane.text) : QString());
    }
    return 0;
}

void UpdateKeyIndicator(CCmdUI& state) {
    if (const auto key = platform::ui::lockKeyOfIndicator(state.m_nID))
        state.Enable(platform::ui::lockKeyState(*key) == platform::ui::LockState::On);
    else
        state.ContinueRouting();
}

CDialogExToolBar::CDialogExToolBar(QWidget* parent) : QToolBar(parent) {
    platform::ui::setControlIdentity(this, static_cast<int>(AFX_IDW_TOOLBAR), "CToolBar");
    setMovable(false);
    setFloatable(false);
}

BOOL CDialogExToolBar::LoadToolBar(UINT id, const platform::ui::ResourceLookup& resources) {
    const platform::ui::ToolbarTemplate* toolbar = resources.findToolbar(id);
    if (!toolbar)
        return FALSE;
    platform::ui::fillToolbar(*this, *toolbar, resources);
    return TRUE;
}

// Enabling also erases the entry, so once the last disabled id is enabled again the map is empty
// and the target decides again from the next idle update.
void CDialogExToolBar::EnableButton(UINT id, BOOL enable) {
    if (QAction* button = ButtonOf(id))
        button->setEnabled(enable != FALSE);
    if (enable)
        m_forcedStates.erase(id);
    else
        m_forcedStates[id] = FALSE;
}

QAction* CDialogExToolBar::ButtonOf(UINT id) const {
    for (QAction* action : actions())
        if (platform::ui::commandId(action) == id)
            return action;
    return nullptr;
}

int CDialogExToolBar::OnIdleUpdateCmdUI(CommandUpdateTarget& target) {
    if (m_forcedStates.empty() && isVisible() && parentWidget())
        for (QAction* action : actions()) {
            const auto id = platform::ui::commandId(action);
            if (!id)
                continue;
            CCmdUI state(*id);
            if (!target.UpdateCommandUI(state))
                continue;
            action->setEnabled(state.IsEnabled());
            if (const auto check = state.Check()) {
                action->setCheckable(true);
                action->setChecked(*check != 0);
            }
        }
    // Forced states are applied anew at each update while the bar is visible, so a button enabled
    // by other means is disabled again.
    if (isVisible())
        for (const auto& [id, enabled] : m_forcedStates)
            if (QAction* button = ButtonOf(id))
                button->setEnabled(enabled != FALSE);
    return 0;
}
