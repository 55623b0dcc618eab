#pragma once
// A dialog's group box: a frame and a title drawn behind its controls, which
// are its siblings, not its children. Its mnemonic is the dialog's to serve
// (MnemonicFocus), as a label's is.
// No meta-object of its own: the library is linked into programs and into the
// resource library alike, and a second copy of one is a fault to ASan.

#include <QGroupBox>

namespace platform::ui {

class GroupBox : public QGroupBox {
public:
    GroupBox(const QString& title, QWidget* parent);
};

} // namespace platform::ui
