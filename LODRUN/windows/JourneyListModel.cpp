/*
 * Serves the journey list's three levels, types, journeys and points, from one variant of row
 * vectors. Show swaps in columns and rows within a model reset; after that data and headerData
 * answer the view on demand, and cell text is made at each request. Row lookups go through
 * VisitRow, which pairs a small visitor with whichever vector is held and checks the range. Sort
 * reorders the records themselves and then moves the persistent indexes, while SetSortMark only
 * changes what the header shows, so a caller wanting both calls both.
 */
#include "LODRUN/windows/JourneyListModel.h"

#include "LODRUN/windows/JourneyImages.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// The visitors need an overload for each row type in Rows: std::visit instantiates them for all
// alternatives, so a new level does not compile until each visitor handles it.
struct RowData {
    DWORD operator()(const JourneyListModel::TypeRow& row) const { return row.typeCode; }
    DWORD operator()(const JourneyRecord& journey) const { return JourneyKeyOf(journey.startPointId); }
    DWORD operator()(const PointRecord& point) const { return point.pointId; }
};

// Type rows bring their own image index, while journeys and points use the fixed places 4 and 5,
// so the icons given to the constructor must follow that order.
struct RowImage {
    int operator()(const JourneyListModel::TypeRow& row) const { return row.image; }
    int operator()(const JourneyRecord&) const { return kJourneyImage; }
    int operator()(const PointRecord&) const { return kPointImage; }
};

// Holds the format by reference, so it may be used only while the model's m_format stays in place,
// as within one call of Text. Type rows have just a name and ignore the field.
struct CellText {
    std::size_t field;
    const CellFormat& format;
    std::string operator()(const JourneyListModel::TypeRow& row) const { return row.name; }
    std::string operator()(const JourneyRecord& journey) const {
        return JourneyCellText(journey, field, format);
    }
    std::string operator()(const PointRecord& point) const { return PointCellText(point, field, format); }
};

// The row's record as the visitor takes it; nothing beyond the rows.
template <class Visitor>
auto VisitRow(const JourneyListModel::Rows& rows, int row, Visitor visitor)
    -> std::optional<decltype(visitor(std::declval<const JourneyRecord&>()))> {
    return std::visit(
        [&](const auto& records) -> std::optional<decltype(visitor(std::declval<const JourneyRecord&>()))> {
            // The sign is tested before the cast, since a negative row turned into size_t would
            // become a huge number.
            if (row < 0 || static_cast<std::size_t>(row) >= records.size())
                return std::nullopt;
            return visitor(records[static_cast<std::size_t>(row)]);
        },
        rows);
}

// The records in order of the field, equal ones keeping theirs; the new row of each old one.
template <class Record>
std::vector<int> SortRecords(std::vector<Record>& records,
                             int (*compare)(const Record&, const Record&, std::size_t), std::size_t field,
                             bool ascending) {
    // Row numbers are sorted instead of records, because the permutation is needed afterwards.
    // With the records C, A, B ascending, order becomes 1, 2, 0 and newRowOfOld becomes 2, 0, 1:
    // old row 0 now stands at row 2.
    std::vector<int> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int first, int second) {
        const int sign = compare(records[static_cast<std::size_t>(first)],
                                 records[static_cast<std::size_t>(second)], field);
        // Descending flips the test rather than reversing the result, so equal records keep their
        // order both ways. Both tests are strict, as stable_sort requires.
        return ascending ? sign < 0 : sign > 0;
    });
    std::vector<Record> sorted;
    sorted.reserve(records.size());
    std::vector<int> newRowOfOld(records.size());
    for (std::size_t row = 0; row < order.size(); ++row) {
        // Records may be moved out only now that sorting is over, as the comparison reads them in
        // their old places.
        sorted.push_back(std::move(records[static_cast<std::size_t>(order[row])]));
        newRowOfOld[static_cast<std::size_t>(order[row])] = static_cast<int>(row);
    }
    records = std::move(sorted);
    return newRowOfOld;
}

} // namespace

JourneyListModel::JourneyListModel(std::vector<QIcon> rowImages, QObject* parent)
    : QAbstractTableModel(parent), m_rowImages(std::move(rowImages)) {}

void JourneyListModel::Show(std::vector<Column> columns, Rows rows, CellFormat format) {
    beginResetModel();
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    m_format = std::move(format);
    // The marked section counts in the old columns, so it must not outlive them.
    m_markedSection = -1;
    m_sortMark = QIcon();
    endResetModel();
}

std::string JourneyListModel::Text(int row, int column) const {
    if (column < 0 || static_cast<std::size_t>(column) >= m_columns.size())
        return {};
    return VisitRow(m_rows, row, CellText{m_columns[static_cast<std::size_t>(column)].field, m_format})
        .value_or(std::string());
}

DWORD JourneyListModel::ItemData(int row) const {
    return VisitRow(m_rows, row, RowData{}).value_or(0);
}

QIcon JourneyListModel::Image(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_rowImages.size()
               ? m_rowImages[static_cast<std::size_t>(index)]
               : QIcon();
}

int JourneyListModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows: a valid parent is a cell, and cells have nothing below them.
    if (parent.isValid())
        return 0;
    return static_cast<int>(std::visit([](const auto& records) { return records.size(); }, m_rows));
}

int JourneyListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant JourneyListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(Text(index.row(), index.column()));
    // Only the first column carries an image. A row out of range gives -1, which Image turns into
    // an empty icon.
    if (role == Qt::DecorationRole && index.column() == 0)
        return Image(VisitRow(m_rows, index.row(), RowImage{}).value_or(-1));
    return {};
}

QVariant JourneyListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(m_columns[static_cast<std::size_t>(section)].title);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    if (role == kSortMarkRole && section == m_markedSection)
        return m_sortMark;
    return {};
}

void JourneyListModel::SetSortMark(int section, const QIcon& mark) {
    const int previous = m_markedSection;
    m_markedSection = mark.isNull() ? -1 : section;
    m_sortMark = mark;
    // Both the section that loses the mark and the one that gains it are announced, since the
    // header repaints only what it is told has changed.
    if (previous >= 0)
        emit headerDataChanged(Qt::Horizontal, previous, previous);
    if (m_markedSection >= 0)
        emit headerDataChanged(Qt::Horizontal, m_markedSection, m_markedSection);
}

void JourneyListModel::Sort(std::size_t field, bool ascending) {
    auto* journeys = std::get_if<std::vector<JourneyRecord>>(&m_rows);
    auto* points = std::get_if<std::vector<PointRecord>>(&m_rows);
    if (!journeys && !points)
        return;
    // The announcement has to come before the records move and layoutChanged after the persistent
    // indexes are mapped; otherwise views would keep selections on row numbers that now belong to
    // other records.
    emit layoutAboutToBeChanged();
    const std::vector<int> newRowOfOld = journeys ? SortRecords(*journeys, CompareJourneys, field, ascending)
                                                  : SortRecords(*points, ComparePoints, field, ascending);
    MovePersistentRows(newRowOfOld);
    emit layoutChanged();
}

// The selection and the current row follow their records.
void JourneyListModel::MovePersistentRows(const std::vector<int>& newRowOfOld) {
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& index : from) {
        const auto old = static_cast<std::size_t>(index.row());
        // Columns stay and only rows are mapped. An index beyond the sorted rows becomes invalid
        // instead of pointing at a wrong record.
        to.append(old < newRowOfOld.size() ? this->index(newRowOfOld[old], index.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
}
