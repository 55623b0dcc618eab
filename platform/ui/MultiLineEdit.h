#pragma once
// A dialog's multi-line edit. Tab and Shift+Tab move the focus on, as from
// any other control of a dialog. Enter starts a new line only in an edit
// made to keep it; in any other it presses the dialog's default button, and
// Ctrl+Enter starts the line there, as in every multi-line edit. Its frame
// shows the focus as a single-line edit's does.

#include <QPlainTextEdit>

namespace platform::ui {

class MultiLineEdit : public QPlainTextEdit {
public:
    MultiLineEdit(const QString& text, bool keepsEnter, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_keepsEnter;
};

} // namespace platform::ui
