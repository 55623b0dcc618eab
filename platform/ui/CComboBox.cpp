/*
 * Wraps a QComboBox behind calls that take and return plain indices, with CB_ERR for failure. Each
 * call checks the control pointer first, directly or through Holds, so a wrapper without a control
 * can still be called. Each item's number lives in the item's own data and moves with it.
 */
#include "platform/ui/CComboBox.h"

#include <QComboBox>

namespace {

// The role insertItem uses for its data argument, so the 0 stored by InsertString is what
// GetItemData reads until SetItemData replaces it.
constexpr int kItemDataRole = Qt::UserRole;

} // namespace

CComboBox::CComboBox(QWidget* control) : m_list(qobject_cast<QComboBox*>(control)) {}

bool CComboBox::Holds(int index) const {
    return m_list && index >= 0 && index < m_list->count();
}

void CComboBox::ResetContent() {
    if (m_list)
        m_list->clear();
}

int CComboBox::AddString(const std::string& text) {
    return InsertString(-1, text);
}

int CComboBox::InsertString(int index, const std::string& text) {
    if (!m_list || index > m_list->count())
        return CB_ERR;
    // A negative index appends, and so does one equal to the count; a greater one was refused
    // above.
    const int at = index < 0 ? m_list->count() : index;
    // A new item never becomes the selection, as in the system's lists.
    const int selected = m_list->currentIndex();
    m_list->insertItem(at, QString::fromStdString(text), QVariant::fromValue<qulonglong>(0));
    // Qt selects the first item put into an empty list, so -1 is restored too. With item 1
    // selected, inserting at 1 moves the selection to 2, while inserting at 2 leaves it at 1.
    m_list->setCurrentIndex(selected < 0 ? -1 : (selected >= at ? selected + 1 : selected));
    return at;
}

int CComboBox::DeleteString(int index) {
    if (!Holds(index))
        return CB_ERR;
    m_list->removeItem(index);
    return m_list->count();
}

int CComboBox::GetCount() const {
    return m_list ? m_list->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    return m_list ? m_list->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    if (!m_list)
        return CB_ERR;
    m_list->setCurrentIndex(Holds(index) ? index : -1);
    return Holds(index) ? index : CB_ERR;
}

std::string CComboBox::GetLBText(int index) const {
    return Holds(index) ? m_list->itemText(index).toStdString() : std::string();
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
    if (!Holds(index))
        return CB_ERR;
    m_list->setItemData(index, QVariant::fromValue<qulonglong>(data), kItemDataRole);
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
    if (!Holds(index))
        return static_cast<DWORD_PTR>(CB_ERR);
    return static_cast<DWORD_PTR>(m_list->itemData(index, kItemDataRole).toULongLong());
}

int CComboBox::FindStringExact(int start, const std::string& text) const {
    if (!m_list)
        return CB_ERR;
    const int count = m_list->count();
    const QString wanted = QString::fromStdString(text);
    for (int step = 1; step <= count; ++step) {
        // With three items, start 1 tries 2, 0, 1, so the start item comes last; a negative start
        // tries 0, 1, 2. An empty list never gets here, so count is not zero.
        const int index = ((start < 0 ? -1 : start) + step) % count;
        if (m_list->itemText(index).compare(wanted, Qt::CaseInsensitive) == 0)
            return index;
    }
    return CB_ERR;
}
