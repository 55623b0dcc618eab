#pragma once
// A dialog's drop-down list whose open list shows every item whole: as wide
// as the widest item needs, never narrower than the control.

#include <QComboBox>

namespace platform::ui {

class DropDownList : public QComboBox {
public:
    explicit DropDownList(QWidget* parent = nullptr) : QComboBox(parent) {}

    void showPopup() override;
};

} // namespace platform::ui
