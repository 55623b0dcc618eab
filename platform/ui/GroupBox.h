#pragma once
// A dialog's group box. Its controls are its siblings, not its children, so
// its mnemonic moves the focus to the control it names, as a label's does:
// the dialog builder names the first one after it that takes the focus.
// No meta-object of its own: the library is linked into programs and into the
// resource library alike, and a second copy of one is a fault to ASan.

#include <QGroupBox>
#include <QPointer>

namespace platform::ui {

class GroupBox : public QGroupBox {
public:
    GroupBox(const QString& title, QWidget* parent);

    void setBuddy(QWidget* buddy);

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> m_buddy;
};

} // namespace platform::ui
