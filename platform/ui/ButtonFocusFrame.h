#pragma once
// A focused push button shows its focus, the default one too: some styles
// draw a default button that holds the focus just as one that does not.
// Here the style's focus frame is drawn inside the button while it holds the
// focus, as the keyboard brought it there.

class QPushButton;

namespace platform::ui {

void showFocusInside(QPushButton& button);

} // namespace platform::ui
