#include "platform/ui/ShownFocus.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace platform::ui {

void showFocusOn(QWidget& control, Qt::FocusReason reason) {
    // The state that draws the focus stands before the focus arrives and repaints the control.
    control.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    control.setFocus(reason);
}

void focusRefusedField(QWidget& field) {
    showFocusOn(field);
    if (auto* line = qobject_cast<QLineEdit*>(&field))
        line->selectAll();
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(&field))
        lines->selectAll();
    else if (auto* list = qobject_cast<QComboBox*>(&field); list && list->lineEdit())
        list->lineEdit()->selectAll();
}

} // namespace platform::ui
