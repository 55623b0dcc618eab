#include "platform/ui/MultiLineEdit.h"

#include <QKeyEvent>

namespace platform::ui {
namespace {

// The keys a dialog takes for its default button.
bool isDialogEnter(const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    return enter && (event.modifiers() == Qt::NoModifier ||
                     (event.modifiers() == Qt::KeypadModifier && event.key() == Qt::Key_Enter));
}

} // namespace

MultiLineEdit::MultiLineEdit(const QString& text, bool keepsEnter, QWidget* parent)
    : QPlainTextEdit(text, parent), m_keepsEnter(keepsEnter) {
    setTabChangesFocus(true);
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
    if (!m_keepsEnter && isDialogEnter(*event)) {
        // Left to the dialog, which presses its default button.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace platform::ui
