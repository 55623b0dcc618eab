/*
 * Puts tree-control calls on top of QTreeWidget, with the item pointers themselves as handles.
 * Each inserted item carries its image index and the program's number under separate data roles of
 * column 0, where the getters read them back. The walking methods return null at an end of the
 * tree, so a caller can loop until null.
 */
#include "platform/ui/CTreeCtrl.h"

#include "platform/ui/ImageStrip.h"

#include <QHeaderView>

namespace {

constexpr int kTreeDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

} // namespace

CTreeCtrl::CTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    // An item wider than the view scrolls across, whole, as in a tree control.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Call this before inserting: items take their icon in InsertItem, and those already in the tree
// are not given new ones here.
void CTreeCtrl::SetImageList(const QImage& strip, int imageSize) {
    m_images = platform::ui::cutImageStrip(strip, imageSize);
    setIconSize(QSize(imageSize, imageSize));
}

HTREEITEM CTreeCtrl::InsertItem(const std::string& text, int image, HTREEITEM parent) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(text));
    // The index is kept even when the list has no such image: with four images, index 7 shows no
    // icon, yet GetItemImage still returns 7.
    item->setData(0, kImageRole, image);
    if (image >= 0 && static_cast<std::size_t>(image) < m_images.size())
        item->setIcon(0, m_images[static_cast<std::size_t>(image)]);
    return item;
}

void CTreeCtrl::DeleteAllItems() {
    // Deletes the items themselves, so every handle kept from before is dangling afterwards. The
    // image list stays.
    clear();
}

std::string CTreeCtrl::GetItemText(HTREEITEM item) const {
    return item ? item->text(0).toStdString() : std::string();
}

void CTreeCtrl::SetItemData(HTREEITEM item, DWORD data) {
    item->setData(0, kTreeDataRole, QVariant::fromValue<uint>(data));
}

DWORD CTreeCtrl::GetItemData(HTREEITEM item) const {
    // An item that was never given data reads as 0, the same as a null handle.
    return item ? static_cast<DWORD>(item->data(0, kTreeDataRole).toUInt()) : 0;
}

int CTreeCtrl::GetItemImage(HTREEITEM item) const {
    return item ? item->data(0, kImageRole).toInt() : -1;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    return item && item->childCount() > 0 ? item->child(0) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    if (!item)
        return nullptr;
    // Root items have no parent item, so their siblings are looked up in the tree itself below.
    // For the last of three children, next is 3, which is not below the count, and the result is
    // null.
    if (QTreeWidgetItem* parent = item->parent()) {
        const int next = parent->indexOfChild(item) + 1;
        return next < parent->childCount() ? parent->child(next) : nullptr;
    }
    const int next = indexOfTopLevelItem(item) + 1;
    return next < topLevelItemCount() ? topLevelItem(next) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    return item ? item->parent() : nullptr;
}

void CTreeCtrl::Expand(HTREEITEM item, bool expand) {
    if (item)
        item->setExpanded(expand);
}

bool CTreeCtrl::IsExpanded(HTREEITEM item) const {
    return item && item->isExpanded();
}

void CTreeCtrl::SelectItem(HTREEITEM item) {
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item);
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    return currentItem();
}

void CTreeCtrl::EnsureVisible(HTREEITEM item) {
    if (item)
        scrollToItem(item);
}

HTREEITEM CTreeCtrl::HitTest(QPoint point) const {
    // The point is in viewport coordinates; where no item lies the result is null.
    return itemAt(point);
}
