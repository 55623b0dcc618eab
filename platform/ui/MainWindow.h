#pragma once
// The program's main window, as the GUI thread knows it: the window that
// gets idle updates from the application rather than from a timer of its own.

#include <QWidget>

namespace platform::ui {

void setMainWindow(QWidget* window);
// Null when the program set none, or when it is gone.
[[nodiscard]] QWidget* mainWindow();

} // namespace platform::ui
