#pragma once
// What a date or time picker shows: every field it stores, in digits where
// the locale allows, in the locale's order.

#include <QLocale>
#include <QString>

namespace platform::ui {

// The locale's short date format, a month it names shown as its number and
// the year with its four digits.
QString numericShortDateFormat(const QLocale& locale);
// The locale's time format with its seconds and without the time zone.
QString timeFormatWithSeconds(const QLocale& locale);

} // namespace platform::ui
