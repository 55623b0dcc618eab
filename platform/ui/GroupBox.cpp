#include "platform/ui/GroupBox.h"

namespace platform::ui {

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    // A frame drawn behind its neighbours: clicks go through to them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace platform::ui
