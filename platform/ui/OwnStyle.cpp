/*
 * Makes a fresh style by the application style's name, so that no proxy takes over the shared one.
 */
#include "platform/ui/OwnStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace platform::ui {

QStyle* newApplicationStyle() {
    return QStyleFactory::create(QApplication::style()->name());
}

} // namespace platform::ui
