/*
 * Converts column widths between stored pixels and pixels on screen with one factor per field. The
 * constructor measures titles and sample texts in the view's current font and fixes the factors,
 * which Shown multiplies by and Stored divides by, so a change of font or texts needs a new
 * object.
 */
#include "LODRUN/windows/ColumnWidthScale.h"

#include "platform/ui/DialogUnits.h"

#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>

namespace {

// The average letter of "MS Sans Serif" 8, the font the widths were stored for.
constexpr double kStoredBaseWidth = 6;

// What the view's style gives a cell of the text.
int cellWidth(const QTreeView& view, const std::string& text, bool withImage) {
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QString::fromStdString(text);
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (withImage) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.decorationSize = view.iconSize();
        option.decorationPosition = QStyleOptionViewItem::Left;
    }
    return view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
}

double lettersFactor(const QFont& font) {
    return platform::ui::DialogUnits(font).baseWidth() / kStoredBaseWidth;
}

} // namespace

// With an average letter of 9 pixels the factor is 9 / 6 = 1.5, and 40 stored pixels become 60.
int FontScaledPixels(int storedPixels, const QFont& font) {
    return static_cast<int>(std::lround(storedPixels * lettersFactor(font)));
}

ColumnWidthScale::ColumnWidthScale(const QTreeView& view, const SortMarkHeader& header,
                                   std::span<const MeasuredColumn> columns) {
    const double letters = lettersFactor(view.font());
    for (std::size_t position = 0; position < columns.size(); ++position) {
        const MeasuredColumn& column = columns[position];
        int needed = header.SectionWidthWithMark(static_cast<int>(position));
        // Only the first section is measured with room for the row image.
        for (const std::string& text : column.widestTexts)
            needed = std::max(needed, cellWidth(view, text, position == 0));
        // For a default width of 60, a needed width of 90 and a letter factor of 1.25, the factor
        // is max(1.25, 90 / 60) = 1.5, so the default is shown 90 wide. A default of 0 would
        // divide by zero, so 1.0 stands in and the letter factor can still exceed it.
        m_factors[column.field] = std::max(
            letters, column.defaultWidth > 0 ? needed / static_cast<double>(column.defaultWidth) : 1.0);
    }
}

int ColumnWidthScale::Shown(std::size_t field, DWORD stored) const {
    return static_cast<int>(std::lround(stored * FactorOf(field)));
}

DWORD ColumnWidthScale::Stored(std::size_t field, int shown) const {
    // A negative width is raised to 0 first, since it would wrap to a huge DWORD.
    return static_cast<DWORD>(std::lround(std::max(shown, 0) / FactorOf(field)));
}

double ColumnWidthScale::FactorOf(std::size_t field) const {
    const auto found = m_factors.find(field);
    return found == m_factors.end() ? 1.0 : found->second;
}
