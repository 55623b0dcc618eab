/*
 * Switches the list view between labels under and beside the images; the flag only acts when
 * initViewItemOption overrides the base's option, so a change also schedules a new layout.
 */
#include "LODRUN/windows/JourneyIconView.h"

#include <QStyleOptionViewItem>

void JourneyIconView::SetLabelsBeside(bool beside) {
    if (beside == m_labelsBeside)
        return;
    m_labelsBeside = beside;
    // Every row's size follows where its label stands.
    scheduleDelayedItemsLayout();
}

void JourneyIconView::initViewItemOption(QStyleOptionViewItem* option) const {
    QListView::initViewItemOption(option);
    if (m_labelsBeside) {
        option->decorationPosition = QStyleOptionViewItem::Left;
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
}
