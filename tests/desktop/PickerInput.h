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

// While it lives, the pickers made follow the locale.
class PickerLocale {
public:
    explicit PickerLocale(const QLocale& locale);
    ~PickerLocale();
    PickerLocale(const PickerLocale&) = delete;
    PickerLocale& operator=(const PickerLocale&) = delete;

private:
    QLocale m_before;
};

// While it lives, the pickers made show the day, the month and the year in
// that order and in digits.
class DayMonthYearPickers : public PickerLocale {
public:
    DayMonthYearPickers();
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
