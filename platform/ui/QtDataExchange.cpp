/*
 * Reads and writes a dialog's Qt controls in Win32 terms: BST_ check states, zero-based indexes
 * and -1 for no selection. Text goes through the dialog's own item functions, while the other
 * values find their widget by id and kind through Control, which fails the exchange when there is
 * none. The methods do not look at the direction of the exchange; the caller picks the getter or
 * the setter.
 */
#include "platform/ui/QtDataExchange.h"

#include "platform/mfc/ControlExchange.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/MessageBoxes.h"

#include <QAbstractSlider>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

std::string QtDataExchange::GetControlText(int controlId) {
    return m_dialog.GetDlgItemText(controlId);
}

void QtDataExchange::SetControlText(int controlId, const std::string& text) {
    m_dialog.SetDlgItemText(controlId, text);
}

void QtDataExchange::PrepareEditCtrl(int controlId) {
    m_prepared = controlId;
}

void QtDataExchange::ShowMessage(const std::string& text) {
    platform::ui::messageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

template <class Widget> Widget& QtDataExchange::Control(int controlId) {
    auto* control = m_dialog.GetDlgItemAs<Widget>(controlId);
    // The id is recorded before the failure, so that PreparedControl names the control that
    // stopped the exchange. Fail must not return, as the pointer is dereferenced next.
    if (!control) {
        PrepareEditCtrl(controlId);
        Fail();
    }
    return *control;
}

int QtDataExchange::GetCheck(int controlId) {
    switch (Control<QCheckBox>(controlId).checkState()) {
    case Qt::Checked:
        return BST_CHECKED;
    case Qt::PartiallyChecked:
        return BST_INDETERMINATE;
    default:
        return BST_UNCHECKED;
    }
}

void QtDataExchange::SetCheck(int controlId, int state) {
    auto& box = Control<QCheckBox>(controlId);
    // Any state but unchecked and indeterminate counts as checked.
    if (state == BST_INDETERMINATE)
        box.setCheckState(Qt::PartiallyChecked);
    else
        box.setCheckState(state == BST_UNCHECKED ? Qt::Unchecked : Qt::Checked);
}

namespace {

// The radio buttons of the group the first one belongs to, in template order.
QList<QAbstractButton*> radioGroup(QRadioButton& first) {
    // QButtonGroup lists its buttons in the order they were added, and that order decides the
    // index. A button without a group counts as a group of one, at index 0.
    if (QButtonGroup* group = first.group())
        return group->buttons();
    return {&first};
}

} // namespace

// With the second of three buttons checked this gives 1, and with none checked -1.
int QtDataExchange::GetRadioIndex(int firstId) {
    const QList<QAbstractButton*> buttons = radioGroup(Control<QRadioButton>(firstId));
    for (qsizetype i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void QtDataExchange::SetRadioIndex(int firstId, int index) {
    const QList<QAbstractButton*> buttons = radioGroup(Control<QRadioButton>(firstId));
    for (qsizetype i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == index);
}

int QtDataExchange::GetCurSel(int controlId) {
    return Control<QComboBox>(controlId).currentIndex();
}

void QtDataExchange::SetCurSel(int controlId, int index) {
    auto& list = Control<QComboBox>(controlId);
    // An index outside the list clears the selection: with three items, 3 becomes -1.
    list.setCurrentIndex(index >= 0 && index < list.count() ? index : -1);
}

std::string QtDataExchange::GetSelectedText(int controlId) {
    return Control<QComboBox>(controlId).currentText().toStdString();
}

// Selects the first item in list order that starts with the prefix, whatever its case, so a longer
// or closer match further down is not considered.
int QtDataExchange::SelectString(int controlId, const std::string& prefix) {
    auto& list = Control<QComboBox>(controlId);
    const QString wanted = QString::fromStdString(prefix);
    for (int i = 0; i < list.count(); ++i)
        if (list.itemText(i).startsWith(wanted, Qt::CaseInsensitive)) {
            list.setCurrentIndex(i);
            return i;
        }
    // Without a match an editable box still takes the text, but the result stays -1.
    if (list.isEditable())
        list.setEditText(wanted);
    return -1;
}

int QtDataExchange::GetPos(int controlId) {
    // A spin box is only tried for; it is the slider lookup that fails the exchange when the id
    // names neither kind.
    if (auto* spin = m_dialog.GetDlgItemAs<QSpinBox>(controlId))
        return spin->value();
    return Control<QAbstractSlider>(controlId).value();
}

void QtDataExchange::SetPos(int controlId, int position) {
    if (auto* spin = m_dialog.GetDlgItemAs<QSpinBox>(controlId))
        spin->setValue(position);
    else
        Control<QAbstractSlider>(controlId).setValue(position);
}
