/*
 * Builds a report list on a QTreeWidget whose rows are its top-level items. The title vector
 * decides how many columns there are: adding or deleting a column changes it, passes it on to the
 * tree and moves each row's texts to match. Icon, check state and item data sit in column 0, so
 * they stay put when columns shift and travel with their row in a sort. Rows are looked up through
 * topLevelItem, whose null for an index out of range stands for a missing row.
 */
#include "platform/ui/CListCtrl.h"

#include "platform/ui/ImageStrip.h"

#include <QHeaderView>

#include <algorithm>

namespace {

// Qt leaves the roles from UserRole up to the program, so the number cannot collide with text,
// icon or check state.
constexpr int kListDataRole = Qt::UserRole;

} // namespace

CListCtrl::CListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setColumnCount(0);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    header()->setSectionsClickable(true);
    // A stretched last section would ignore the width given to InsertColumn.
    header()->setStretchLastSection(false);
    ApplyTitles();
    // The callback is looked up at each click, so it may be set or replaced at any time; the list
    // itself does not sort.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (onHeaderClicked)
            onHeaderClicked(column);
    });
}

void CListCtrl::SetImageList(const QImage& strip, int imageSize) {
    m_images = platform::ui::cutImageStrip(strip, imageSize);
    setIconSize(QSize(imageSize, imageSize));
}

// The flag changes first because SetCheck and GetCheck both read it. Switching off removes the
// boxes and their marks; switching on again starts unchecked.
void CListCtrl::SetCheckBoxes(bool shown) {
    m_checkBoxes = shown;
    for (int row = 0; row < GetItemCount(); ++row)
        SetCheck(row, GetCheck(row));
}

// A list without columns shows no header at all, not one numbered "1".
void CListCtrl::ApplyTitles() {
    // setHeaderLabels can add columns but not drop them, so the count is set first.
    setColumnCount(static_cast<int>(m_titles.size()));
    QStringList titles;
    for (const std::string& title : m_titles)
        titles << QString::fromStdString(title);
    setHeaderLabels(titles);
    setHeaderHidden(m_titles.empty());
}

int CListCtrl::InsertColumn(int index, const std::string& title, int width) {
    index = std::clamp(index, 0, GetColumnCount());
    m_titles.insert(m_titles.begin() + index, title);
    ApplyTitles();
    for (int row = 0; row < GetItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        // Runs from the right so that no text is overwritten before it is copied: with a, b, c and
        // index 1, c goes to column 3, b to 2, and column 1 is emptied.
        for (int column = GetColumnCount() - 1; column > index; --column)
            item->setText(column, item->text(column - 1));
        item->setText(index, QString());
    }
    setColumnWidth(index, width);
    return index;
}

BOOL CListCtrl::DeleteColumn(int index) {
    if (index < 0 || index >= GetColumnCount())
        return FALSE;
    // Texts move left while the title is still counted; erasing it first would end the loop one
    // column early.
    for (int row = 0; row < GetItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        for (int column = index; column + 1 < GetColumnCount(); ++column)
            item->setText(column, item->text(column + 1));
    }
    m_titles.erase(m_titles.begin() + index);
    ApplyTitles();
    return TRUE;
}

std::string CListCtrl::GetColumnTitle(int index) const {
    return index >= 0 && index < GetColumnCount() ? m_titles[static_cast<std::size_t>(index)] : std::string();
}

void CListCtrl::ShowColumn(int index, bool shown) {
    setColumnHidden(index, !shown);
}

bool CListCtrl::IsColumnShown(int index) const {
    return index >= 0 && index < GetColumnCount() && !isColumnHidden(index);
}

int CListCtrl::InsertItem(int index, const std::string& text, int image) {
    index = std::clamp(index, 0, GetItemCount());
    auto* item = new QTreeWidgetItem;
    insertTopLevelItem(index, item);
    item->setText(0, QString::fromStdString(text));
    // An image index outside the strip, such as the default -1, leaves the row without an icon.
    if (image >= 0 && static_cast<std::size_t>(image) < m_images.size())
        item->setIcon(0, m_images[static_cast<std::size_t>(image)]);
    // Qt draws a box only for an item that has a check state, so even an unchecked row needs one.
    if (m_checkBoxes)
        item->setCheckState(0, Qt::Unchecked);
    return index;
}

BOOL CListCtrl::SetItemText(int row, int column, const std::string& text) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item || column < 0 || column >= GetColumnCount())
        return FALSE;
    item->setText(column, QString::fromStdString(text));
    return TRUE;
}

std::string CListCtrl::GetItemText(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column).toStdString() : std::string();
}

void CListCtrl::SetItemData(int row, DWORD data) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setData(0, kListDataRole, QVariant::fromValue<uint>(data));
}

// 0 means a missing row, a row without data or a stored 0.
DWORD CListCtrl::GetItemData(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? static_cast<DWORD>(item->data(0, kListDataRole).toUInt()) : 0;
}

void CListCtrl::DeleteAllItems() {
    clear();
}

// With duplicates the topmost row wins; searching for 0 also finds a row whose data was never set.
int CListCtrl::FindItemByData(DWORD data) const {
    for (int row = 0; row < GetItemCount(); ++row)
        if (GetItemData(row) == data)
            return row;
    return -1;
}

void CListCtrl::SetCheck(int row, bool checked) {
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        if (m_checkBoxes)
            item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        else
            item->setData(0, Qt::CheckStateRole, QVariant());
    }
}

bool CListCtrl::GetCheck(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && m_checkBoxes && item->checkState(0) == Qt::Checked;
}

int CListCtrl::GetSelectionMark() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.front());
}

void CListCtrl::SetSelectionMark(int row) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        setCurrentItem(item);
    else
        setCurrentItem(nullptr);
}

// Taking a row out hands its item to this method, and adding it back returns it to the tree. The
// comparison must be a consistent order, as stable_sort requires; rows it calls equal keep their
// order.
void CListCtrl::SortItems(const std::function<int(DWORD, DWORD)>& compare) {
    QList<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0)
        items.append(takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* first, QTreeWidgetItem* second) {
        return compare(first->data(0, kListDataRole).toUInt(), second->data(0, kListDataRole).toUInt()) < 0;
    });
    addTopLevelItems(items);
}

void CListCtrl::SortByColumnText(int column, bool ascending) {
    QList<QTreeWidgetItem*> items;
    while (topLevelItemCount() > 0)
        items.append(takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* first, QTreeWidgetItem* second) {
        // Compares character codes, not numbers or a locale's order: "10" comes before "9", and
        // "Z" before "a". Descending flips the test rather than the result, so equal texts keep
        // their order both ways.
        const int order = QString::compare(first->text(column), second->text(column));
        return ascending ? order < 0 : order > 0;
    });
    addTopLevelItems(items);
}
