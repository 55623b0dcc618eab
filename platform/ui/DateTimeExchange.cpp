#include "platform/ui/DateTimeExchange.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/QtDataExchange.h"

#include <QDateTimeEdit>

namespace {

QDateTime localOf(std::time_t time) {
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(time));
}

// The picker's part of the control's value over the variable's other part.
QDateTime mergedValue(const QDateTimeEdit& picker, std::time_t time) {
    const QDateTime kept = localOf(time);
    const bool date = picker.displayedSections() & QDateTimeEdit::DateSections_Mask;
    const bool clock = picker.displayedSections() & QDateTimeEdit::TimeSections_Mask;
    return QDateTime(date ? picker.date() : kept.date(), clock ? picker.time() : kept.time());
}

} // namespace

void DDX_DateTimeCtrl(CDataExchange* pDX, int controlId, std::time_t& time) {
    auto* exchange = dynamic_cast<QtDataExchange*>(pDX);
    auto* picker = exchange ? exchange->Dialog().GetDlgItemAs<QDateTimeEdit>(controlId) : nullptr;
    if (!picker)
        return;
    if (!pDX->m_bSaveAndValidate) {
        // Field by field: date and time pickers keep their value in UTC,
        // which would show a summer midnight as the day before.
        const QDateTime local = localOf(time);
        picker->setDate(local.date());
        picker->setTime(local.time());
        return;
    }
    const QDateTime value = mergedValue(*picker, time);
    if (!value.isValid()) {
        pDX->PrepareEditCtrl(controlId);
        pDX->Fail();
    }
    time = static_cast<std::time_t>(value.toSecsSinceEpoch());
}

void DDX_TimeOfDay(CDataExchange* pDX, int controlId, int& secondsOfDay) {
    auto* exchange = dynamic_cast<QtDataExchange*>(pDX);
    auto* picker = exchange ? exchange->Dialog().GetDlgItemAs<QDateTimeEdit>(controlId) : nullptr;
    if (!picker)
        return;
    if (pDX->m_bSaveAndValidate)
        secondsOfDay = QTime(0, 0).secsTo(picker->time());
    else
        picker->setTime(QTime(0, 0).addSecs(secondsOfDay));
}
