#include "platform/ui/GroupBox.h"

#include <QEvent>

namespace platform::ui {

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
    // A frame drawn behind its neighbours: clicks go through to them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GroupBox::setBuddy(QWidget* buddy) {
    m_buddy = buddy;
}

bool GroupBox::event(QEvent* event) {
    // The one shortcut a group box grabs is its title's mnemonic.
    if (event->type() == QEvent::Shortcut && m_buddy) {
        m_buddy->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QGroupBox::event(event);
}

} // namespace platform::ui
