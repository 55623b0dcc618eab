#pragma once
// The days a date picker holds where its date is kept as a DWORD of seconds
// since 1970: those such a time reaches in local time, and no other.

#include <QDateTimeEdit>

namespace platform::ui {

void holdDwordSecondsDays(QDateTimeEdit& picker);

} // namespace platform::ui
