/*
 * Filters the application's key events so that a label's mnemonic moves the focus within one
 * dialog. A key arrives first as a shortcut override and then as a press; NamingOf matches both
 * against the visible labels. On the press, TabStopFrom picks the control to focus, starting from
 * the one the label names, or from the label itself where none is named. Keys that match no label
 * pass on untouched.
 */
#include "platform/ui/MnemonicFocus.h"

#include "platform/ui/ControlIdentity.h"
#include "platform/ui/ShownFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include <algorithm>

namespace platform::ui {

MnemonicFocus::MnemonicFocus(QWidget& dialog, std::vector<Naming> namings,
                             std::vector<QPointer<QWidget>> order)
    : QObject(&dialog), m_dialog(dialog), m_namings(std::move(namings)), m_order(std::move(order)) {
    // Before the focused control and before the shortcuts, as the dialog manager comes first.
    QApplication::instance()->installEventFilter(this);
}

bool MnemonicFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    // The filter sees the events of every object on the GUI thread, so those meant for other
    // windows, or for objects that are not widgets, are let through.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget || widget->window() != m_dialog.window() || !m_dialog.isVisible())
        return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    const Naming* naming = NamingOf(key);
    if (!naming)
        return false;
    // Kept from the shortcuts, the key comes back as a press, which no control sees.
    key.accept();
    if (event->type() != QEvent::KeyPress)
        return true;
    if (QWidget* stop = TabStopFrom(naming->named ? *naming->named : *naming->label)) {
        // Moved by a key: the focus shows where it went.
        showFocusOn(*stop, Qt::ShortcutFocusReason);
    }
    // The key is consumed even when no control could take the focus.
    return true;
}

// The labels' texts are read anew for each key; where two visible labels share a mnemonic, the
// first in m_namings wins.
const MnemonicFocus::Naming* MnemonicFocus::NamingOf(const QKeyEvent& key) const {
    const QKeySequence pressed(key.keyCombination());
    const auto found = std::find_if(m_namings.begin(), m_namings.end(), [&](const Naming& naming) {
        return naming.label && naming.label->isVisible() &&
               QKeySequence::mnemonic(QString::fromStdString(windowText(naming.label))) == pressed;
    });
    return found != m_namings.end() ? &*found : nullptr;
}

// Goes once round the order, the start included: with four entries and the start at 2, it tries 2,
// 3, 0, 1. A start that is not in the order gives null.
QWidget* MnemonicFocus::TabStopFrom(const QWidget& start) const {
    const auto at = std::find(m_order.begin(), m_order.end(), &start);
    if (at == m_order.end())
        return nullptr;
    const auto first = static_cast<std::size_t>(at - m_order.begin());
    for (std::size_t step = 0; step < m_order.size(); ++step) {
        QWidget* control = m_order[(first + step) % m_order.size()];
        // An entry whose control has been deleted reads as null and is passed over.
        if (control && (control->focusPolicy() & Qt::TabFocus) != 0 && control->isEnabled() &&
            control->isVisibleTo(&m_dialog))
            return control;
    }
    return nullptr;
}

} // namespace platform::ui
