#pragma once
// The list's column widths are stored in pixels of a smaller font than the
// desktop's. Here a stored pixel of a column is as wide as it must be for
// the column's default width to hold its widest text and its title, and
// grows at least as much as this font's average letter is wider than that
// font's. The stored values keep their meaning and a width the user drags
// comes back as dragged.

#include "LODRUN/windows/SortMarkHeader.h"
#include "platform/WinTypes.h"

#include <QTreeView>

#include <map>
#include <span>
#include <string>
#include <vector>

// A section of the header as it is measured, beside the title the header holds.
struct MeasuredColumn {
    std::size_t field;
    std::vector<std::string> widestTexts;
    DWORD defaultWidth;
};

// Pixels of the font the widths were stored for, as wide in this font by its letters.
[[nodiscard]] int FontScaledPixels(int storedPixels, const QFont& font);

class ColumnWidthScale {
public:
    // The view's sections in order, in its font and style; the first carries the row image.
    ColumnWidthScale(const QTreeView& view, const SortMarkHeader& header,
                     std::span<const MeasuredColumn> columns);
    ColumnWidthScale() = default;

    [[nodiscard]] int Shown(std::size_t field, DWORD stored) const;
    [[nodiscard]] DWORD Stored(std::size_t field, int shown) const;

private:
    [[nodiscard]] double FactorOf(std::size_t field) const;

    std::map<std::size_t, double> m_factors; // by field; 1 for one not measured
};
