#pragma once
// A list control in report style: numbered columns that can be hidden and
// sorted, rows with texts, an image, a number of the program's own (item
// data) and, when asked for, a check box.

#include "platform/WinTypes.h"

#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

class CListCtrl : public QTreeWidget {
public:
    explicit CListCtrl(QWidget* parent = nullptr);

    // Square images cut from a strip, one per index.
    void SetImageList(const QImage& strip, int imageSize);
    void SetCheckBoxes(bool shown);

    int InsertColumn(int index, const std::string& title, int width);
    BOOL DeleteColumn(int index);
    [[nodiscard]] int GetColumnCount() const { return static_cast<int>(m_titles.size()); }
    [[nodiscard]] std::string GetColumnTitle(int index) const;
    void ShowColumn(int index, bool shown);
    [[nodiscard]] bool IsColumnShown(int index) const;

    // At the index (the end when beyond it); the row's index.
    int InsertItem(int index, const std::string& text, int image = -1);
    BOOL SetItemText(int row, int column, const std::string& text);
    [[nodiscard]] std::string GetItemText(int row, int column) const;
    void SetItemData(int row, DWORD data);
    [[nodiscard]] DWORD GetItemData(int row) const;
    [[nodiscard]] int GetItemCount() const { return topLevelItemCount(); }
    void DeleteAllItems();
    [[nodiscard]] int FindItemByData(DWORD data) const;

    void SetCheck(int row, bool checked);
    [[nodiscard]] bool GetCheck(int row) const;

    // The selected row, -1 when none.
    [[nodiscard]] int GetSelectionMark() const;
    void SetSelectionMark(int row);

    // Rows in the order the comparison gives on their item data (negative: first before second).
    void SortItems(const std::function<int(DWORD first, DWORD second)>& compare);
    // Rows by a column's text.
    void SortByColumnText(int column, bool ascending);

    // Called for a click on a column's header.
    std::function<void(int column)> onHeaderClicked;

private:
    void ApplyTitles();

    std::vector<std::string> m_titles;
    std::vector<QIcon> m_images;
    bool m_checkBoxes = false;
};
