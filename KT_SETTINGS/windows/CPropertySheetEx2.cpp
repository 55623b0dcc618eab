#include "KT_SETTINGS/windows/CPropertySheetEx2.h"

#include "KT_SETTINGS/document/SheetPrompt.h"
#include "Varlok/CTranslationsManager.h"
#include "common/SuiteApplication.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/IdleProcessing.h"

#include <QHelpEvent>
#include <QToolTip>

namespace {

constexpr UINT kDefaultIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
constexpr std::size_t kToolTipLength = 80;

CTranslationsManager* applicationTranslations() {
    SuiteApplication* application = GetSuiteApplication();
    return application ? application->GetTranslationsManager() : nullptr;
}

} // namespace

CPropertySheetEx2::CPropertySheetEx2(const std::string& caption)
    : CPropertySheet(caption), m_pTranslations(applicationTranslations()) {}

std::string CPropertySheetEx2::Translated(UINT id) const {
    std::string text;
    if (m_pTranslations)
        m_pTranslations->GetTranslation(id, text, eLangCurrent, true, false);
    return text;
}

BOOL CPropertySheetEx2::CreateBars(BOOL toolTips, BOOL statusBar, const UINT* indicatorIds,
                                   int indicatorCount) {
    m_bToolTipsOn = toolTips != FALSE;
    if (!statusBar)
        return TRUE;
    if (!indicatorIds) {
        indicatorIds = kDefaultIndicators;
        indicatorCount = static_cast<int>(std::size(kDefaultIndicators));
    }
    m_wndStatusBar = new CDialogExStatusBar(this);
    platform::ui::setControlIdentity(m_wndStatusBar, static_cast<int>(AFX_IDW_STATUS_BAR), "CStatusBar");
    if (!m_wndStatusBar->SetIndicators(indicatorIds, indicatorCount, m_pTranslations))
        return FALSE;
    AddBelowPages(m_wndStatusBar);
    m_wndStatusBar->OnIdleUpdateCmdUI(*this);
    platform::ui::onIdle(m_wndStatusBar, [this] { m_wndStatusBar->OnIdleUpdateCmdUI(*this); });
    OnSetMessageString(AFX_IDS_IDLEMESSAGE);
    return TRUE;
}

BOOL CPropertySheetEx2::UpdateCommandUI(CCmdUI& state) {
    UpdateKeyIndicator(state);
    return state.RoutingContinues() ? FALSE : TRUE;
}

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
        return true;
    }
    if (event->type() == QEvent::MouseMove && m_bToolTipPrompt && !platform::ui::controlId(widget)) {
        OnSetMessageString(AFX_IDS_IDLEMESSAGE);
        m_bToolTipPrompt = false;
    }
    return CPropertySheet::eventFilter(watched, event);
}
