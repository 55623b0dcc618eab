#pragma once
// The Alt letters of a dialog's labels and group boxes, as the dialog manager
// gives them: the focus moves on to the next tab stop from the control the
// letter names, in the template's order and round its end, passing over
// disabled and hidden controls. Which one is decided when the letter is
// pressed, and a disabled label's letter works too: the toolkit would give
// its shortcut to nobody, and a label's to its buddy only.
// No meta-object of its own, as the group box has none.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class QKeyEvent;

namespace platform::ui {

class MnemonicFocus : public QObject {
public:
    struct Naming {
        QPointer<QWidget> label; // a label or a group box
        // The control its template names, where the walk starts; null: the label itself.
        QPointer<QWidget> named;
    };

    // Lives as long as the dialog; `order` holds its controls in template order.
    MnemonicFocus(QWidget& dialog, std::vector<Naming> namings, std::vector<QPointer<QWidget>> order);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The shown label whose letter the key is, first in template order.
    [[nodiscard]] const Naming* NamingOf(const QKeyEvent& key) const;
    // The first tab stop, enabled and shown, from the control on, round the end.
    [[nodiscard]] QWidget* TabStopFrom(const QWidget& start) const;

    QWidget& m_dialog;
    std::vector<Naming> m_namings;
    std::vector<QPointer<QWidget>> m_order;
};

} // namespace platform::ui
