/*
 * Connects a dialog page to the sheet that holds it. Activation loads the controls through
 * UpdateData(FALSE) and leaving saves them through UpdateData(TRUE), while modified marks, Escape
 * and Enter go on to the sheet. The sheet pointer is null until the page is added, so each use
 * checks it first.
 */
#include "platform/ui/CPropertyPage.h"

#include "platform/ui/CPropertySheet.h"
#include "platform/ui/ControlIdentity.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

CPropertyPage::CPropertyPage(UINT templateId, const platform::ui::ResourceModule* ownModule)
    : CDialog(templateId, nullptr, ownModule) {
    // A page is a child window of its sheet, never a window of its own.
    setWindowFlags(Qt::Widget);
}

BOOL CPropertyPage::OnSetActive() {
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply() {
    SetModified(FALSE);
    return TRUE;
}

void CPropertyPage::SetModified(BOOL changed) {
    if (m_sheet)
        m_sheet->PageModified(this, changed != FALSE);
}

// With neither a caption nor a template found, the text is empty.
std::string CPropertyPage::GetTabText() const {
    if (!m_strCaption.empty())
        return m_strCaption;
    const auto* dialog = Resources().findDialog(GetTemplateId());
    return dialog ? std::string(dialog->caption) : std::string();
}

void CPropertyPage::reject() {
    if (m_sheet)
        m_sheet->reject();
}

void CPropertyPage::keyPressEvent(QKeyEvent* event) {
    if (m_sheet && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // An ignored key event travels on to the parent widget; the dialog's own handling is
        // skipped.
        event->ignore();
        return;
    }
    CDialog::keyPressEvent(event);
}

// Needs the controls to exist, so the sheet calls it right after Create; labels without a control
// identity are passed over.
void CPropertyPage::ForwardLabelClicks() {
    for (QLabel* label : findChildren<QLabel*>())
        if (platform::ui::hasControlIdentity(label))
            label->installEventFilter(this);
}

QWidget* CPropertyPage::FirstTabStop() const {
    // The focus chain is a ring through the whole window, so the walk skips widgets outside the
    // page and ends on coming back to it.
    for (QWidget* next = nextInFocusChain(); next && next != this; next = next->nextInFocusChain())
        if (isAncestorOf(next) && next->isVisibleTo(this) && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus) != 0)
            return next;
    return nullptr;
}

bool CPropertyPage::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && platform::ui::hasNotifyStyle(label))
        if (const auto id = platform::ui::controlId(label))
            OnCommand(static_cast<UINT>(*id));
    // The press still goes to the base after the command.
    return CDialog::eventFilter(watched, event);
}
