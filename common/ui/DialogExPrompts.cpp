// The status pane of a CDialogEx: its status text, the prompts of menu items
// and controls, and the tooltips.

#include "Varlok/CTranslationsManager.h"
#include "common/ui/CDialogEx.h"
#include "common/ui/HandlerGuard.h"
#include "platform/strings/Utf8Text.h"
#include "platform/ui/MenuBuilder.h"

#include <QMenuBar>
#include <QToolTip>

#include <optional>

namespace {

constexpr UINT kMenuClosed = 0xFFFF;
constexpr UINT kNoPromptFlags = 0x0870; // separator, popup, menu breaks
constexpr UINT kMenuFlagPopup = 0x0010;
constexpr UINT kMenuFlagSeparator = 0x0800;
constexpr UINT kFirstSystemCommand = 0xF000;
constexpr UINT kLastSystemCommand = 0xF1EF;
constexpr UINT kFirstSystemPrompt = 0xEF00;
constexpr std::size_t kToolTipBuffer = 80;

// A prompt string holds the status prompt and, after a newline, the tooltip.
struct Prompt {
    std::string status;
    std::optional<std::string> tooltip;
};

// Cuts at the first newline only: "Open a file\nOpen" gives the status "Open a file" and the
// tooltip "Open". A newline at the very end gives a tooltip that is present but empty.
Prompt splitPrompt(const std::string& text) {
    const auto newline = text.find('\n');
    if (newline == std::string::npos)
        return {text, std::nullopt};
    return {text.substr(0, newline), text.substr(newline + 1)};
}

} // namespace

std::string CDialogEx::Translated(UINT id) const {
    std::string text;
    if (m_pTranslations)
        m_pTranslations->GetTranslation(id, text, eLangCurrent, false, true);
    return text;
}

void CDialogEx::SetPromptPane(const std::string& text) {
    if (m_wndStatusBar)
        m_wndStatusBar->SetPaneText(0, text);
}

BOOL CDialogEx::SetStatusText(UINT stringId) {
    if (!m_pTranslations)
        return FALSE;
    const BOOL shown = SetStatusText(Translated(stringId));
    if (shown)
        m_nStatusTextId = static_cast<int>(stringId);
    return shown;
}

BOOL CDialogEx::SetStatusText(std::string text) {
    // Kept even when there is no bar yet: OnSetMessageString uses it as the idle message, so a
    // text set early appears once CreateBars has made the pane.
    m_strStatusText = std::move(text);
    if (!m_bStatusBarCreated || !m_wndStatusBar)
        return FALSE;
    const BOOL shown = m_wndStatusBar->SetPaneText(0, m_strStatusText);
    // Paints at once, so the text shows even if the caller does not return to the event loop for a
    // while.
    m_wndStatusBar->repaint();
    return shown;
}

UINT CDialogEx::OnSetMessageString(UINT stringId) {
    UINT previous = 0;
    RunGuarded("OnSetMessageString", [&] {
        const UINT last = m_nIDLastMessage;
        // Only the idle message with a status text set, and id 0, which blanks the pane, can do
        // without the translations. When they are missing for another id, the pane stays as it is.
        const bool needsTranslation =
            stringId != 0 && !(stringId == AFX_IDS_IDLEMESSAGE && !m_strStatusText.empty());
        if (!needsTranslation || m_pTranslations) {
            std::string text;
            if (stringId == AFX_IDS_IDLEMESSAGE)
                text = m_strStatusText.empty() ? Translated(stringId) : m_strStatusText;
            else if (stringId != 0)
                text = splitPrompt(Translated(stringId)).status;
            SetPromptPane(text);
        }
        // Both ids become equal even if no text was shown, so OnEnterIdle does not ask for the
        // same message again until a selection changes m_nIDTracking.
        m_nIDLastMessage = stringId;
        m_nIDTracking = stringId;
        previous = last;
    });
    return previous;
}

void CDialogEx::OnMenuSelect(UINT itemId, UINT flags) {
    if (flags == kMenuClosed) {
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
        OnSetMessageString(AFX_IDS_IDLEMESSAGE);
        return;
    }
    // Nothing is shown here; OnEnterIdle does that after comparing the ids. System commands lie 16
    // apart and map to consecutive prompts: 0xF020 gives 0xEF00 + 0x20 / 16 = 0xEF02.
    if (itemId == 0 || (flags & kNoPromptFlags))
        m_nIDTracking = 0;
    else if (itemId < kFirstSystemCommand || itemId > kLastSystemCommand)
        m_nIDTracking = itemId;
    else
        m_nIDTracking = kFirstSystemPrompt + (itemId - kFirstSystemCommand) / 16;
}

// While a menu is open: its bars stay current and the selected item's prompt is shown.
void CDialogEx::OnEnterIdle() {
    if (!IsMainWindow()) {
        if (m_bStatusBarCreated && m_wndStatusBar)
            m_wndStatusBar->OnIdleUpdateCmdUI(*this);
        if (m_bToolBarCreated && m_wndToolBar)
            m_wndToolBar->OnIdleUpdateCmdUI(*this);
    }
    if (m_nIDTracking != m_nIDLastMessage)
        OnSetMessageString(m_nIDTracking);
}

// Records the selection and shows its prompt right away; OnMenuSelect alone would leave the new
// prompt unshown until OnEnterIdle ran.
void CDialogEx::SelectMenuItem(UINT itemId, UINT flags) {
    RunGuarded("OnMenuSelect", [&] { OnMenuSelect(itemId, flags); });
    RunGuarded("OnEnterIdle", [this] { OnEnterIdle(); });
}

// The bar's own items count only as their menus open: a bar item that stays
// lit after Escape closed its menu, or that the mouse passes, selects nothing.
void CDialogEx::ConnectMenuPrompts() {
    QMenuBar* menu = GetMenu();
    if (!menu)
        return;
    connect(menu, &QMenuBar::hovered, this, [this, menu](QAction* action) {
        if (menu->actions().contains(action))
            return;
        const UINT flags =
            (action->menu() ? kMenuFlagPopup : 0) | (action->isSeparator() ? kMenuFlagSeparator : 0);
        SelectMenuItem(platform::ui::commandId(action).value_or(0), flags);
    });
    for (QAction* popup : menu->actions())
        if (QMenu* submenu = popup->menu()) {
            // An opening popup has no selected item yet, so the pane is blanked; a closing one
            // brings the idle message back. Popups nested deeper are not connected here.
            connect(submenu, &QMenu::aboutToShow, this, [this] { SelectMenuItem(0, kMenuFlagPopup); });
            connect(submenu, &QMenu::aboutToHide, this,
                    [this] { RunGuarded("OnMenuSelect", [this] { OnMenuSelect(0, kMenuClosed); }); });
        }
}

// Has a side effect: when the prompt has both halves, the status half goes to the pane, and
// m_nToolTipPromptState notes that OnMouseMove must take it away again.
std::string CDialogEx::OnToolTipText(UINT id) {
    std::string tip;
    if (id != 0 && id != ID_VIEW_STATUS_BAR && m_pTranslations) {
        const Prompt prompt = splitPrompt(Translated(id));
        if (prompt.tooltip) {
            tip = *prompt.tooltip;
            if (!prompt.status.empty()) {
                SetPromptPane(prompt.status);
                const QWidget* control = GetDlgItem(static_cast<int>(id));
                m_nToolTipPromptState = control && control->isEnabled() ? 1 : 2;
            }
        }
    }
    return std::string(platform::utf8Prefix(tip, kToolTipBuffer - 1));
}

void CDialogEx::ShowToolTip(UINT id, const QPoint& globalPos) {
    const std::string tip = OnToolTipText(id);
    if (tip.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, QString::fromStdString(tip), this);
}

// Counts down to the idle message: state 1 restores it at the next move; state 2, set for a
// disabled or absent control, first drops to 1 and so restores it at the second. In state 0 moves
// leave the pane alone.
void CDialogEx::OnMouseMove() {
    if (m_nToolTipPromptState == 1) {
        OnSetMessageString(AFX_IDS_IDLEMESSAGE);
        m_nToolTipPromptState = 0;
    } else if (m_nToolTipPromptState == 2) {
        m_nToolTipPromptState = 1;
    }
}
