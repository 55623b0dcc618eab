#pragma once
// The buttons that a window's title bar offers, as its template's styles give
// them: the system menu gives Close, the minimise and maximise boxes their own
// buttons. The window manager learns them from the window's hints.

class QWidget;

namespace platform::ui {

struct FrameButtons {
    bool close = true;
    bool minimise = false;
    bool maximise = false;
};

// Before the window shows: changing them hides a shown window.
void setFrameButtons(QWidget& window, FrameButtons buttons);
[[nodiscard]] FrameButtons frameButtons(const QWidget& window);

} // namespace platform::ui
