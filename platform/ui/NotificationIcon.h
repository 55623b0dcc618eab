#pragma once
// The program's icon in the desktop's notification area. A desktop without
// one is no reason to stop: the icon reports it, once, to the log it was
// given, and the program goes on without it.

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

class NotificationIcon {
public:
    enum class Activation { Click, DoubleClick, ContextMenu };
    using LogSink = std::function<void(const std::string&)>;
    using ActivationHandler = std::function<void(Activation)>;

    explicit NotificationIcon(LogSink log);
    ~NotificationIcon();
    NotificationIcon(const NotificationIcon&) = delete;
    NotificationIcon& operator=(const NotificationIcon&) = delete;

    // Adds the icon, or replaces its image and tip; false (and logged) when
    // the desktop has no notification area.
    [[nodiscard]] bool Show(const QIcon& icon, const std::string& tip);
    void SetTip(const std::string& tip);
    void Hide();
    [[nodiscard]] bool IsShown() const;
    // The menu offered on a right click; not owned.
    void SetContextMenu(QMenu* menu);
    void OnActivated(ActivationHandler handler);
    void ShowBalloon(const std::string& title, const std::string& text);

private:
    LogSink m_log;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    ActivationHandler m_onActivated;
    bool m_absenceLogged = false;
};

} // namespace platform::ui
