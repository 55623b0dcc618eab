#pragma once
// A window's buttons before its menu bar: Alt and the letter that a button's
// mnemonic shares with a menu title press the button, as the dialog manager
// gives a control's mnemonic first; the menu stays reachable by Alt and the
// arrow keys. The toolkit would take such a key as ambiguous and do neither.

#include <QObject>

class QAbstractButton;
class QKeyEvent;
class QMenuBar;

namespace platform::ui {

class ButtonMnemonicsFirst : public QObject {
public:
    // Lives as long as the menu bar, and serves the buttons of its window.
    explicit ButtonMnemonicsFirst(QMenuBar& menuBar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The one shown and enabled button whose mnemonic the key is, when a menu title's is too.
    [[nodiscard]] QAbstractButton* SharedMnemonicButton(const QKeyEvent& key) const;

    QMenuBar& m_menuBar;
};

} // namespace platform::ui
