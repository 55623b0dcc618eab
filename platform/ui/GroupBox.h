#pragma once
// A dialog's group box. Its controls are its siblings, not its children, so
// its mnemonic moves the focus to the control it names, as a label's does:
// the dialog builder names the first one after it that takes the focus.

#include <QGroupBox>
#include <QPointer>

namespace platform::ui {

class GroupBox : public QGroupBox {
    Q_OBJECT

public:
    GroupBox(const QString& title, QWidget* parent);

    void setBuddy(QWidget* buddy);

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> m_buddy;
};

} // namespace platform::ui
