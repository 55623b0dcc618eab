#pragma once
// A dialog's drop-down list that shows its entries whole. Open, it is as
// wide as the widest item needs, never narrower than the control. Closed, it
// grows to the right as far as its dialog has room: up to the next control
// beside it, or, with nothing beside it, up to the dialog's edge, which moves
// out as far as the window holding the dialog allows; a group box around it
// grows along. It never becomes narrower than its template made it.

#include <QComboBox>

namespace platform::ui {

class DropDownList : public QComboBox {
public:
    explicit DropDownList(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The width that shows the longest entry whole.
    [[nodiscard]] int longestEntryWidth() const;
    void fitLongestEntry();

    // As the template placed it, taken when first shown (0 until then): its
    // width, the room to the right of it inside its group box and beyond.
    int m_templateWidth = 0;
    int m_inset = 0;
    int m_margin = 0;
    bool m_watchingHolder = false;
};

} // namespace platform::ui
