#pragma once
// A tree control: items with a text, an image from the control's image list
// and a number of the program's own (item data), found by walking the tree.

#include "platform/WinTypes.h"

#include <QTreeWidget>

#include <string>

using HTREEITEM = QTreeWidgetItem*;
inline const HTREEITEM TVI_ROOT = nullptr;

class CTreeCtrl : public QTreeWidget {
public:
    explicit CTreeCtrl(QWidget* parent = nullptr);

    // Square images cut from a strip, one per index.
    void SetImageList(const QImage& strip, int imageSize);

    // As the last child of the parent (TVI_ROOT: a root item).
    HTREEITEM InsertItem(const std::string& text, int image, HTREEITEM parent = TVI_ROOT);
    void DeleteAllItems();
    [[nodiscard]] std::string GetItemText(HTREEITEM item) const;
    void SetItemData(HTREEITEM item, DWORD data);
    [[nodiscard]] DWORD GetItemData(HTREEITEM item) const;
    [[nodiscard]] int GetItemImage(HTREEITEM item) const;

    [[nodiscard]] HTREEITEM GetRootItem() const;
    [[nodiscard]] HTREEITEM GetChildItem(HTREEITEM item) const;
    [[nodiscard]] HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    [[nodiscard]] HTREEITEM GetParentItem(HTREEITEM item) const;

    void Expand(HTREEITEM item, bool expand = true);
    [[nodiscard]] bool IsExpanded(HTREEITEM item) const;
    // Makes the item current and selected; null clears the selection.
    void SelectItem(HTREEITEM item);
    [[nodiscard]] HTREEITEM GetSelectedItem() const;
    void EnsureVisible(HTREEITEM item);
    [[nodiscard]] HTREEITEM HitTest(QPoint point) const;

private:
    std::vector<QIcon> m_images;
};
