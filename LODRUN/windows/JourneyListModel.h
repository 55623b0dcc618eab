#pragma once
// The rows and columns of the journey list. The records are copied in when
// the list is filled; a cell's text is made only when the cell is drawn, so
// that a journey of many points shows at once.

#include "LODRUN/document/JourneyListColumns.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <string>
#include <variant>
#include <vector>

class JourneyListModel : public QAbstractTableModel {
public:
    // A row of the types level.
    struct TypeRow {
        std::string name;
        int image;
        DWORD typeCode;
    };
    using Rows = std::variant<std::vector<TypeRow>, std::vector<JourneyRecord>, std::vector<PointRecord>>;
    struct Column {
        std::size_t field; // its place in the table of its level; 0 on the types level
        std::string title;
    };
    // The header's data for a sort mark, drawn right of the title.
    static constexpr int kSortMarkRole = Qt::UserRole + 1;

    // The row images by index: the types by position, then a journey and a point.
    explicit JourneyListModel(std::vector<QIcon> rowImages, QObject* parent = nullptr);

    // Replaces columns and rows; no sort mark.
    void Show(std::vector<Column> columns, Rows rows, CellFormat format);
    [[nodiscard]] const std::vector<Column>& Columns() const { return m_columns; }
    [[nodiscard]] std::string Text(int row, int column) const;
    // A type code, a journey's key or a point's number; 0 beyond the rows.
    [[nodiscard]] DWORD ItemData(int row) const;

    // The journeys or points by a field of their records, rows that compare
    // equal keeping their order; the types are never sorted.
    void Sort(std::size_t field, bool ascending);
    // The mark of one section, the others plain; a null icon for none.
    void SetSortMark(int section, const QIcon& mark);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void MovePersistentRows(const std::vector<int>& newRowOfOld);
    [[nodiscard]] QIcon Image(int index) const;

    std::vector<QIcon> m_rowImages;
    std::vector<Column> m_columns;
    Rows m_rows;
    CellFormat m_format;
    int m_markedSection = -1;
    QIcon m_sortMark;
};
