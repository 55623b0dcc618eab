#include "platform/ui/ButtonMnemonicsFirst.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>

#include <algorithm>

namespace platform::ui {

ButtonMnemonicsFirst::ButtonMnemonicsFirst(QMenuBar& menuBar) : QObject(&menuBar), m_menuBar(menuBar) {
    // Before the focused control: a text field would type the letter.
    QApplication::instance()->installEventFilter(this);
}

bool ButtonMnemonicsFirst::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    // Keys to any widget of the window, the menu bar's too: it keeps the focus once Escape left its menus.
    if (!widget || widget->window() != m_menuBar.window())
        return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    QAbstractButton* button = SharedMnemonicButton(key);
    if (!button)
        return false;
    // Kept from the shortcuts, the key comes back as a press, which no control sees.
    key.accept();
    if (event->type() == QEvent::KeyPress)
        button->animateClick();
    return true;
}

QAbstractButton* ButtonMnemonicsFirst::SharedMnemonicButton(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    const auto isMnemonicOf = [&](const QString& text) { return QKeySequence::mnemonic(text) == pressed; };
    const QList<QAction*> titles = m_menuBar.actions();
    if (std::none_of(titles.begin(), titles.end(),
                     [&](const QAction* title) { return title->isVisible() && isMnemonicOf(title->text()); }))
        return nullptr;
    QAbstractButton* shared = nullptr;
    for (QAbstractButton* button : m_menuBar.window()->findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || !isMnemonicOf(button->text()))
            continue;
        // Buttons that share it among themselves take turns, as the toolkit gives them.
        if (shared)
            return nullptr;
        shared = button;
    }
    return shared;
}

} // namespace platform::ui
