/*
 * Sizes a drop-down list to its longest entry, within the room its surroundings leave. Showing the
 * control, adding or removing rows and resizing the holder all lead to the same fit; changes that
 * arrive while the control is hidden wait for the next show. The first fit records the template's
 * geometry, and later ones start from that record and not from the current width, so the list can
 * shrink again and repeated fits do not add up.
 */
#include "platform/ui/DropDownList.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QGroupBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace platform::ui {
namespace {

constexpr int kGap = 4; // pixels kept free before the next control

bool overlapsVertically(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The smallest shown group box of the dialog that frames the control.
QGroupBox* frameAround(const QWidget& control) {
    QGroupBox* found = nullptr;
    for (QObject* child : control.parentWidget()->children()) {
        auto* group = qobject_cast<QGroupBox*>(child);
        // Visibility is asked relative to the dialog, so a group counts even while the dialog
        // itself is not on screen. A later group replaces the found one only when it lies inside
        // it.
        if (group && group->isVisibleTo(control.parentWidget()) &&
            group->geometry().contains(control.geometry()) &&
            (!found || found->geometry().contains(group->geometry())))
            found = group;
    }
    return found;
}

} // namespace

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    const auto refit = [this] {
        if (isVisible())
            fitLongestEntry();
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this, refit);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, refit);
    connect(model(), &QAbstractItemModel::modelReset, this, refit);
}

void DropDownList::showPopup() {
    QAbstractItemView* list = view();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(std::max(width(), list->sizeHintForColumn(0) + scrollBar + 2 * list->frameWidth()));
    QComboBox::showPopup();
}

void DropDownList::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    // The window holding the dialog may take its size only after the dialog shows.
    if (QWidget* holder = parentWidget() ? parentWidget()->parentWidget() : nullptr;
        holder && !parentWidget()->isWindow() && !m_watchingHolder) {
        // Only an embedded dialog has a holder to watch, and the flag keeps later shows from
        // installing the filter again.
        holder->installEventFilter(this);
        m_watchingHolder = true;
    }
    fitLongestEntry();
}

bool DropDownList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched != this && isVisible())
        fitLongestEntry();
    return QComboBox::eventFilter(watched, event);
}

int DropDownList::longestEntryWidth() const {
    // The style draws the text in its edit field, a pixel in from each side.
    constexpr int kTextInset = 2;
    int text = 0;
    for (int item = 0; item < count(); ++item)
        text = std::max(text, fontMetrics().horizontalAdvance(itemText(item)));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // What the style takes around the text is the control's width less the edit field's: 100 with
    // a field of 78 adds 22.
    return text + kTextInset + width() - field.width();
}

void DropDownList::fitLongestEntry() {
    QWidget* dialog = parentWidget();
    if (!dialog)
        return;
    QGroupBox* group = frameAround(*this);
    // What grows: the control, and the group box around it with the room it gives.
    const QRect band = group ? group->geometry() : geometry();
    // Taken before anything is resized. In a dialog 200 wide, a group ending at 189 and a list
    // ending at 179 give an inset and a margin of 10 each.
    if (m_templateWidth == 0) {
        m_templateWidth = width();
        m_inset = band.right() - geometry().right();
        m_margin = std::max(0, dialog->width() - 1 - band.right());
    }
    const QRect own(pos(), QSize(m_templateWidth, height()));
    const int inset = m_inset;
    const int margin = m_margin;

    int right = dialog->width() - 1 - margin - inset;
    bool besideAnother = false;
    for (QObject* child : dialog->children()) {
        auto* other = qobject_cast<QWidget*>(child);
        // Neighbours are compared with the template's right edge, so one still counts after the
        // list has grown.
        if (!other || other == this || other == group || other->isWindow() || !other->isVisibleTo(dialog) ||
            other->geometry().left() <= own.right() || !overlapsVertically(other->geometry(), band))
            continue;
        right = std::min(right, other->geometry().left() - kGap - inset);
        besideAnother = true;
    }
    // With nothing beside it, the dialog may widen within the window that holds it.
    if (!besideAnother && !dialog->isWindow() && dialog->parentWidget())
        right = std::max(right, dialog->parentWidget()->width() - 1 - margin - inset);

    const int wanted = std::max(m_templateWidth, longestEntryWidth());
    // The template width wins when the room is smaller; wanted is at least that width, which
    // std::clamp needs for its bounds.
    const int width = std::clamp(right - own.left() + 1, m_templateWidth, wanted);
    resize(width, height());
    if (group)
        group->resize(own.left() + width + inset - group->x(), group->height());
    const int needed = (group ? group->geometry().right() : geometry().right()) + 1 + margin;
    // The dialog is only widened here, not narrowed when the list shrinks.
    if (needed > dialog->width())
        dialog->setFixedWidth(needed);
}

} // namespace platform::ui
