#include "platform/ui/CalendarKeys.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace platform::ui {
namespace {

bool opensCalendar(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

} // namespace

CalendarKeys::CalendarKeys(QDateTimeEdit& picker)
    : QObject(&picker), m_picker(picker), m_popup(*picker.calendarWidget()->window()) {
    m_picker.installEventFilter(this);
    m_popup.installEventFilter(this);
}

bool CalendarKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_popup && event->type() == QEvent::Show) {
        m_opened = m_picker.date();
        // The toolkit focuses its calendar when it makes it; this one is made with the picker.
        m_picker.calendarWidget()->setFocus();
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (watched == &m_picker && opensCalendar(key)) {
        open();
        return true;
    }
    // The toolkit's calendar follows each day the arrows reach and keeps the last on Escape.
    if (watched == &m_popup && key.matches(QKeySequence::Cancel))
        m_picker.setDate(m_opened);
    return false;
}

// The toolkit opens the calendar on a press of its arrow alone: a press
// where the picker itself looks for the arrow.
void CalendarKeys::open() {
    QStyleOptionComboBox option;
    option.initFrom(&m_picker);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        m_picker.style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &m_picker)
            .center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, m_picker.mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&m_picker, &press);
}

} // namespace platform::ui
