/*
 * Both functions share one named holder, whose QPointer turns null when the window is deleted; the
 * window is not owned here. Without a holder, setting does nothing and reading gives null.
 */
#include "platform/ui/MainWindow.h"

#include "platform/ui/ApplicationObject.h"

namespace platform::ui {
namespace {

constexpr const char* kMainWindowName = "platform.ui.mainWindow";

} // namespace

void setMainWindow(QWidget* window) {
    if (auto* holder = applicationHolder<QPointer<QWidget>>(kMainWindowName))
        holder->value = window;
}

QWidget* mainWindow() {
    auto* holder = applicationHolder<QPointer<QWidget>>(kMainWindowName);
    return holder ? holder->value.data() : nullptr;
}

} // namespace platform::ui
