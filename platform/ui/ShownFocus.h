#pragma once
// Focus given by the program as a key would move it: the window shows where
// it went, from the moment it lands.

#include <QWidget>

namespace platform::ui {

// The control takes the focus, and its window draws it as after Tab.
void showFocusOn(QWidget& control, Qt::FocusReason reason = Qt::OtherFocusReason);

// As the dialog manager leaves a field that a check refused: the focus
// shown in it, with its text selected, so that what is typed next replaces it.
void focusRefusedField(QWidget& field);

} // namespace platform::ui
