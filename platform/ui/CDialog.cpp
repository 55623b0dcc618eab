/*
 * Builds the dialog's controls from its template in DoModal or Create rather than in the
 * constructor, and sends button and menu commands to OnCommand. Both entries call MakeWindow and
 * then OnInitDialog, whose base loads the controls through UpdateData(FALSE). On OK the data goes
 * the other way: OnOK runs UpdateData(TRUE) and ends the dialog only when the exchange succeeds.
 * m_hasWindow decides whether controls can be looked up, and m_timers ties the dialog's timer ids
 * to Qt's.
 */
#include "platform/ui/CDialog.h"

#include "platform/ui/ButtonMnemonicsFirst.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/FrameButtons.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/QtDataExchange.h"
#include "platform/ui/ShownFocus.h"

#include <QAbstractButton>
#include <QMenuBar>
#include <QTimerEvent>

using platform::ui::controlId;

CDialog::CDialog(UINT templateId, QWidget* parent, const platform::ui::ResourceModule* ownModule)
    : QDialog(parent), m_templateId(templateId), m_resources(ownModule) {
    platform::ui::setFrameButtons(*this, {});
}

CDialog::~CDialog() = default;

bool CDialog::MakeWindow() {
    // A window already made is kept, so the commands are not connected twice, which would run each
    // handler twice per click.
    if (m_hasWindow)
        return true;
    const platform::ui::DialogTemplate* dialogTemplate = m_resources.findDialog(m_templateId);
    if (!dialogTemplate)
        return false;
    m_built = platform::ui::buildDialog(*this, *dialogTemplate, m_resources);
    if (m_built.menuBar)
        new platform::ui::ButtonMnemonicsFirst(*m_built.menuBar);
    m_hasWindow = true;
    ConnectCommands();
    return true;
}

void CDialog::ConnectCommands() {
    for (QWidget* window : platform::ui::childWindows(this))
        if (auto* button = qobject_cast<QAbstractButton*>(window))
            connect(button, &QAbstractButton::clicked, this,
                    [this, id = *controlId(button)] { OnCommand(static_cast<UINT>(id)); });
    if (m_built.menuBar)
        connect(m_built.menuBar, &QMenuBar::triggered, this, [this](QAction* action) {
            if (const auto id = platform::ui::commandId(action))
                OnCommand(*id);
        });
}

INT_PTR CDialog::DoModal() {
    if (!MakeWindow())
        return -1;
    setModal(true);
    OnInitDialog();
    return exec();
}

BOOL CDialog::Create(QWidget* parent) {
    // The one-argument setParent would clear the window flags and turn the dialog into an embedded
    // child; passing the flags keeps it a window.
    if (parent != parentWidget())
        setParent(parent, windowFlags());
    if (!MakeWindow())
        return FALSE;
    setModal(false);
    OnInitDialog();
    if (const auto* dialogTemplate = m_resources.findDialog(m_templateId);
        dialogTemplate && dialogTemplate->visible)
        show();
    return TRUE;
}

BOOL CDialog::DestroyWindow() {
    if (!m_hasWindow)
        return FALSE;
    hide();
    // From here GetDlgItem answers null, although the old controls exist until the event loop
    // deletes them.
    m_hasWindow = false;
    // The handler that asked may belong to one of them: let it return first.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
    // Drops the pointer to the menu bar that is about to be deleted, so GetMenu answers null.
    m_built = {};
    return TRUE;
}

void CDialog::EndDialog(int result) {
    done(result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    QtDataExchange exchange(*this, saveAndValidate != FALSE);
    // Taken before the exchange runs, so the comparison below uses the focus as it was when the
    // check began.
    const QWidget* typedInto = window()->focusWidget();
    try {
        DoDataExchange(&exchange);
        return TRUE;
    } catch (const DataExchangeFailure&) {
        // The exchange remembers the control it prepared last, which is the one whose value was
        // refused.
        if (const auto failed = exchange.PreparedControl())
            if (QWidget* control = GetDlgItem(*failed)) {
                // A check of each key typed keeps the caret where the user types, so that typing goes on.
                if (control == typedInto)
                    platform::ui::showFocusOn(*control);
                else
                    platform::ui::focusRefusedField(*control);
            }
        return FALSE;
    }
}

QWidget* CDialog::GetDlgItem(int id) const {
    return m_hasWindow ? platform::ui::findControl(this, id) : nullptr;
}

std::string CDialog::GetDlgItemText(int id) const {
    const QWidget* control = GetDlgItem(id);
    return control ? platform::ui::windowText(control) : std::string();
}

void CDialog::SetDlgItemText(int id, const std::string& text) {
    if (QWidget* control = GetDlgItem(id))
        platform::ui::setWindowText(control, text);
}

std::string CDialog::GetWindowText() const {
    return platform::ui::windowText(this);
}

void CDialog::SetWindowText(const std::string& text) {
    platform::ui::setWindowText(this, text);
}

BOOL CDialog::OnCommand(UINT id) {
    switch (id) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    // A refused value leaves the dialog open, with the focus on the failing control.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The toolkit hides the focus of a window that shows until a key moves
    // it: the control that takes the focus as the dialog opens shows it.
    if (isWindow())
        setAttribute(Qt::WA_KeyboardFocusChange);
}

// QDialog's own reject would end with its code 0; going through OnCancel makes DoModal return
// IDCANCEL and lets a derived class keep the dialog open.
void CDialog::reject() {
    OnCancel();
}

UINT CDialog::SetTimer(UINT id, UINT milliseconds) {
    // Without this the earlier Qt timer would run on with no entry in m_timers to stop it by.
    KillTimer(id);
    const int timer = startTimer(static_cast<int>(milliseconds));
    if (timer == 0)
        return 0;
    m_timers[id] = timer;
    return id;
}

BOOL CDialog::KillTimer(UINT id) {
    const auto found = m_timers.find(id);
    if (found == m_timers.end())
        return FALSE;
    killTimer(found->second);
    m_timers.erase(found);
    return TRUE;
}

void CDialog::OnTimer(UINT) {}

void CDialog::timerEvent(QTimerEvent* event) {
    for (const auto& [id, timer] : m_timers)
        if (timer == event->timerId()) {
            // OnTimer may set or kill timers and so change the map; returning at once keeps the
            // loop from using an erased entry.
            OnTimer(id);
            return;
        }
    QDialog::timerEvent(event);
}
