#pragma once
// Dates and times typed into a picker as its user types them: field by
// field, the Right key moving on between the fields.

#include <QDate>
#include <QDateTimeEdit>
#include <QLocale>
#include <QTime>
#include <QWidget>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
void typeFields(QWidget& window, const std::vector<const char*>& fields);
// A click on the picker's text that puts the cursor before the character at.
void clickIntoText(QWidget& window, QDateTimeEdit& picker, int at);

// A date typed field by field in the order the locale writes it into a date
// picker that shows another: from a click into its text before the character
// at clickAt, or else from its first field, where Tab brings the focus.
struct DateTypedByField {
    const char* locale;
    QDate shown;
    std::optional<int> clickAt;
    std::vector<const char*> fields;
    // What the picker then shows: each field as typed, but a day that the
    // final month lacks, which is its last day, and a date the picker cannot
    // hold, which is the nearest it holds.
    QDate typed;
};
// Dates each locale's users type, the end dates of the seconds since 1970
// in a DWORD among them.
const std::vector<DateTypedByField>& datesTypedByField();
// The date typed into the picker, which shows the row's date and holds the
// focus unless a click comes first.
void typeDate(QWidget& window, QDateTimeEdit& picker, const DateTypedByField& row);
// The row in a test's failures.
std::ostream& operator<<(std::ostream& out, const DateTypedByField& row);

} // namespace desktop_testing

// Dates and times in a test's failures as ISO text.
inline void PrintTo(const QDate& date, std::ostream* out) {
    *out << date.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const QTime& time, std::ostream* out) {
    *out << time.toString(Qt::ISODate).toStdString();
}
