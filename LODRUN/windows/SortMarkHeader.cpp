/*
 * Draws a header whose sort mark comes from the model under kSortMarkRole, on top of the section
 * the base class has painted. The header stores no mark itself, so the model decides which section
 * has one.
 */
#include "LODRUN/windows/SortMarkHeader.h"

#include "LODRUN/windows/JourneyListModel.h"

#include <QPainter>

namespace {

constexpr int kMarkSize = 16;
constexpr int kMarkMargin = 4;

} // namespace

SortMarkHeader::SortMarkHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setStretchLastSection(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

int SortMarkHeader::SectionWidthWithMark(int section) const {
    return sectionSizeHint(section) + kMarkSize + kMarkMargin;
}

void SortMarkHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    // The style gives the painter back clipped to nothing: keep its state around the base.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    const QIcon mark =
        model()
            ? model()->headerData(logicalIndex, orientation(), JourneyListModel::kSortMarkRole).value<QIcon>()
            : QIcon();
    if (mark.isNull())
        return;
    // For a section whose right edge is at 99, the mark starts at 79. Cutting the box to the
    // section keeps it out of the neighbours when the column is narrow.
    const QRect box(rect.right() - kMarkMargin - kMarkSize, rect.center().y() - kMarkSize / 2, kMarkSize,
                    kMarkSize);
    mark.paint(painter, box.intersected(rect));
}
