/*
 * Wraps one QSystemTrayIcon and passes its activations to a single handler. The signal is
 * connected once, in the constructor, and the handler is looked up at each activation, so
 * OnActivated may set or replace it at any time. Show is the step that checks for a notification
 * area, and balloons are dropped while the icon is not visible.
 */
#include "platform/ui/NotificationIcon.h"

namespace platform::ui {
namespace {

struct Reason {
    QSystemTrayIcon::ActivationReason reason;
    NotificationIcon::Activation activation;
};
// An activation reason not listed here, such as a middle click, reaches no handler.
constexpr Reason kReasons[] = {
    {QSystemTrayIcon::Trigger, NotificationIcon::Activation::Click},
    {QSystemTrayIcon::DoubleClick, NotificationIcon::Activation::DoubleClick},
    {QSystemTrayIcon::Context, NotificationIcon::Activation::ContextMenu},
};

} // namespace

NotificationIcon::NotificationIcon(LogSink log)
    : m_log(std::move(log)), m_icon(std::make_unique<QSystemTrayIcon>()) {
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         for (const Reason& r : kReasons)
                             if (r.reason == reason && m_onActivated)
                                 m_onActivated(r.activation);
                     });
}

NotificationIcon::~NotificationIcon() = default;

bool NotificationIcon::Show(const QIcon& icon, const std::string& tip) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // The flag is set with or without a log, so repeated calls to Show report the absence once
        // at most.
        if (!m_absenceLogged && m_log)
            m_log("NotificationIcon: the desktop has no notification area; going on without the icon");
        m_absenceLogged = true;
        return false;
    }
    // The image goes in before show, as Qt warns of a tray icon shown without one.
    m_icon->setIcon(icon);
    SetTip(tip);
    m_icon->show();
    return true;
}

void NotificationIcon::SetTip(const std::string& tip) {
    m_icon->setToolTip(QString::fromStdString(tip));
}

void NotificationIcon::Hide() {
    m_icon->hide();
}

bool NotificationIcon::IsShown() const {
    return m_icon->isVisible();
}

void NotificationIcon::SetContextMenu(QMenu* menu) {
    m_icon->setContextMenu(menu);
}

void NotificationIcon::OnActivated(ActivationHandler handler) {
    m_onActivated = std::move(handler);
}

void NotificationIcon::ShowBalloon(const std::string& title, const std::string& text) {
    if (m_icon->isVisible())
        m_icon->showMessage(QString::fromStdString(title), QString::fromStdString(text));
}

} // namespace platform::ui
