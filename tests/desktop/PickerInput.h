#pragma once
// Dates and times typed into a picker as its user types them: field by
// field, the Right key moving on between the fields.

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QWidget>

#include <initializer_list>
#include <ostream>

namespace desktop_testing {

// While it lives, the pickers made show the day, the month and the year in
// that order and in digits, and the time as hours and minutes.
class DayMonthYearPickers {
public:
    DayMonthYearPickers();
    ~DayMonthYearPickers();
    DayMonthYearPickers(const DayMonthYearPickers&) = delete;
    DayMonthYearPickers& operator=(const DayMonthYearPickers&) = delete;

private:
    QLocale m_before;
};

// Each field's digits typed into the picker that holds the window's focus,
// with Right pressed after each field but the last.
void typeFields(QWidget& window, std::initializer_list<const char*> fields);

} // namespace desktop_testing

// Dates and times in a test's failures as ISO text.
inline void PrintTo(const QDate& date, std::ostream* out) {
    *out << date.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const QTime& time, std::ostream* out) {
    *out << time.toString(Qt::ISODate).toStdString();
}
