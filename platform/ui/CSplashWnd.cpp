/*
 * Runs a dialog as a splash window with a limited life. OnInitDialog starts the timer, and either
 * the timer or a left click leads to Finish, which ends the dialog and brings the main window
 * forward.
 */
#include "platform/ui/CSplashWnd.h"

#include "platform/ui/MainWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace {

constexpr UINT kSplashTimer = 0;

} // namespace

CSplashWnd::CSplashWnd(UINT templateId, UINT periodMs, QWidget* parent)
    : CDialog(templateId, parent), m_periodMs(periodMs) {
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    // Closing leaves the object alive, so deleting it is up to its owner or parent widget.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

BOOL CSplashWnd::Show() {
    if (!Create(parentWidget()))
        return FALSE;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    return TRUE;
}

BOOL CSplashWnd::OnInitDialog() {
    const BOOL focus = CDialog::OnInitDialog();
    SetTimer(kSplashTimer, m_periodMs);
    return focus;
}

void CSplashWnd::OnTimer(UINT) {
    Finish();
}

void CSplashWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Finish();
    CDialog::mousePressEvent(event);
}

void CSplashWnd::Finish() {
    // After a click the timer still runs; left on, it would call Finish again.
    KillTimer(kSplashTimer);
    EndDialog(IDOK);
    if (QWidget* main = platform::ui::mainWindow()) {
        main->raise();
        main->activateWindow();
    }
}
