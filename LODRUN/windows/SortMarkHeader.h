#pragma once
// The journey list's header: each title as the model gives it, and the sort
// mark of a sorted column right of its title.

#include <QHeaderView>

class SortMarkHeader : public QHeaderView {
public:
    explicit SortMarkHeader(QWidget* parent = nullptr);

    // The width a section needs to show its title whole beside a sort mark.
    [[nodiscard]] int SectionWidthWithMark(int section) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
