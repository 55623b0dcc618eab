#pragma once
// Dates and times typed into a picker as its user types them: field by
// field, the Right key moving on between the fields.

#include <QDate>
#include <QDateTimeEdit>
#include <QLocale>
#include <QTime>
#include <QWidget>

#include <initializer_list>
#include <ostream>
#include <string>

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

// While it lives, the process runs in the installed locale of that name
// ("de_DE.UTF-8") as a program started in it does: the pickers made and the
// C library follow it, but for the numbers, which stay "C".
class ProcessLocale : public PickerLocale {
public:
    explicit ProcessLocale(const char* name);
    ~ProcessLocale();
    // False where the locale is not installed; scripts/setup makes it.
    [[nodiscard]] bool installed() const { return m_installed; }

private:
    std::string m_before;
    bool m_installed;
};

// Each field's digits typed into the picker that holds the window's focus,
// with Right pressed after each field but the last.
void typeFields(QWidget& window, std::initializer_list<const char*> fields);
// A click on the picker's text that puts the cursor before the character at.
void clickIntoText(QWidget& window, QDateTimeEdit& picker, int at);

} // namespace desktop_testing

// Dates and times in a test's failures as ISO text.
inline void PrintTo(const QDate& date, std::ostream* out) {
    *out << date.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const QTime& time, std::ostream* out) {
    *out << time.toString(Qt::ISODate).toStdString();
}
