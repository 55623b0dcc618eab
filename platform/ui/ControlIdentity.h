#pragma once
// What makes a widget one of the dialog's windows: the numeric id it carries
// and the class name the translator and the logs know it by ("CButton",
// "CStatic", "CEdit", ...). Widgets without an id are parts of their control.

#include "platform/WinTypes.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

void setControlIdentity(QWidget* widget, int id, const char* className);
[[nodiscard]] bool hasControlIdentity(const QWidget* widget);
// The id, or nothing for a widget that is no control window.
[[nodiscard]] std::optional<int> controlId(const QWidget* widget);
[[nodiscard]] std::string controlClassName(const QWidget* widget);

// The first control below the parent that carries the id, searched in
// creation order through all levels.
[[nodiscard]] QWidget* findControl(const QWidget* parent, int id);
// The control windows directly below a window, in creation (z-) order;
// untagged helper widgets in between are looked through.
[[nodiscard]] std::vector<QWidget*> childWindows(const QWidget* parent);

// A window's text as its kind holds it: a label's or button's text, a group's
// title, an edit's contents, a window's title. Other kinds keep it as their
// accessible name, which is what assistive tools read.
[[nodiscard]] std::string windowText(const QWidget* widget);
void setWindowText(QWidget* widget, const std::string& text);

// A static that receives mouse clicks (the notify style).
void setNotifyStyle(QWidget* widget, bool notify);
[[nodiscard]] bool hasNotifyStyle(const QWidget* widget);

} // namespace platform::ui
