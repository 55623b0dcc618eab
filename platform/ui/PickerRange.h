#pragma once
// What a picker holds where its date and time are kept as a DWORD of seconds
// since 1970: the local days and times such a value reaches, and no other.

#include <QDateTimeEdit>

namespace platform::ui {

void holdDwordSecondsDays(QDateTimeEdit& date);
// The times of day on the date the date picker shows, as it changes: on the
// first and the last day only those from the first or up to the last second.
void holdDwordSecondsTimes(QDateTimeEdit& time, const QDateTimeEdit& date);

} // namespace platform::ui
