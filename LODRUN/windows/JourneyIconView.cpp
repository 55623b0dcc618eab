#include "LODRUN/windows/JourneyIconView.h"

#include <QMouseEvent>
#include <QStyleOptionViewItem>

JourneyIconView::JourneyIconView(QWidget* parent, std::function<void()> doubleClicked,
                                 std::function<void(const QModelIndex&, QPoint)> rightClicked)
    : QListView(parent), m_doubleClicked(std::move(doubleClicked)), m_rightClicked(std::move(rightClicked)) {}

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

void JourneyIconView::mousePressEvent(QMouseEvent* event) {
    QListView::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        m_rightClicked(indexAt(event->position().toPoint()), event->globalPosition().toPoint());
}

void JourneyIconView::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        m_doubleClicked();
}
