#include "platform/ui/FieldTyping.h"

#include <algorithm>

namespace platform::ui {
namespace {

constexpr int kYearDigits = 4;
constexpr int kHalfDay = 12;

// The fields typed in one or two digits, and the values they take; an hour
// of a twelve-hour field takes 1 to 23 (hourOnHalf).
struct TwoDigitField {
    QDateTimeEdit::Section section;
    int low;
    int high;
    int FieldTyping::Fields::*value;
};

constexpr TwoDigitField kTwoDigitFields[] = {
    {QDateTimeEdit::MonthSection, 1, 12, &FieldTyping::Fields::month},
    {QDateTimeEdit::DaySection, 1, 31, &FieldTyping::Fields::day},
    {QDateTimeEdit::HourSection, 0, 23, &FieldTyping::Fields::hour},
    {QDateTimeEdit::MinuteSection, 0, 59, &FieldTyping::Fields::minute},
    {QDateTimeEdit::SecondSection, 0, 59, &FieldTyping::Fields::second},
};

std::optional<int> typedDigit(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.size() != 1 || !text.front().isDigit() ||
        (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return std::nullopt;
    return text.front().digitValue();
}

std::optional<QChar> typedLetter(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.size() != 1 || !text.front().isLetter() || (key.modifiers() & ~Qt::ShiftModifier))
        return std::nullopt;
    return text.front().toUpper();
}

FieldTyping::Fields fieldsOf(const QDateTimeEdit& picker) {
    const QDate date = picker.date();
    const QTime time = picker.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

// The date the picker holds nearest to the fields: a day past the month's
// end is its last day, a year outside the range the range's end.
QDate nearestDate(const FieldTyping::Fields& typed, const QDate& first, const QDate& last) {
    if (typed.year < first.year())
        return first;
    if (typed.year > last.year())
        return last;
    const int days = QDate(typed.year, typed.month, 1).daysInMonth();
    return std::clamp(QDate(typed.year, typed.month, std::min(typed.day, days)), first, last);
}

QTime nearestTime(const FieldTyping::Fields& typed, const QTime& first, const QTime& last) {
    return std::clamp(QTime(typed.hour, typed.minute, typed.second), first, last);
}

// The hour typed into a field of twelve hours: up to 12 on the clock's half
// shown, from 13 as on a clock of 24 hours.
int hourOnHalf(int typed, int shownHour) {
    if (typed > kHalfDay)
        return typed;
    return typed % kHalfDay + (shownHour >= kHalfDay ? kHalfDay : 0);
}

} // namespace

void FieldTyping::restartField() {
    m_tens.reset();
    m_yearDigits = 0;
    m_yearSoFar = 0;
}

void FieldTyping::restart() {
    restartField();
    m_typed.reset();
}

bool FieldTyping::take(QDateTimeEdit& picker, const QKeyEvent& key) {
    const QDateTimeEdit::Section section = picker.currentSection();
    if (!m_typed || picker.dateTime() != m_shown) {
        restartField();
        m_typed = fieldsOf(picker);
        m_shown = picker.dateTime();
    }
    if (const std::optional<int> digit = typedDigit(key))
        return takeDigit(picker, section, *digit);
    restartField();
    if (const std::optional<QChar> letter = typedLetter(key); letter && section == QDateTimeEdit::AmPmSection)
        return takeLetter(picker, *letter);
    return false;
}

bool FieldTyping::takeDigit(QDateTimeEdit& picker, QDateTimeEdit::Section section, int digit) {
    Fields& typed = *m_typed;
    if (section == QDateTimeEdit::YearSection) {
        // The toolkit shows the first digits as they come; the last makes the year.
        if (m_yearDigits == 0)
            picker.setSelectedSection(section);
        m_yearSoFar = m_yearSoFar * 10 + digit;
        if (++m_yearDigits < kYearDigits)
            return false;
        typed.year = m_yearSoFar;
        restartField();
        show(picker, section);
        return true;
    }
    const auto* field = std::find_if(std::begin(kTwoDigitFields), std::end(kTwoDigitFields),
                                     [section](const TwoDigitField& f) { return f.section == section; });
    if (field == std::end(kTwoDigitFields)) {
        restartField();
        return false;
    }
    const bool twelveHours = picker.displayedSections() & QDateTimeEdit::AmPmSection;
    const bool hourOfTwelve = twelveHours && section == QDateTimeEdit::HourSection;
    if (const std::optional<int> value = twoDigitValue(digit, hourOfTwelve ? 1 : field->low, field->high))
        typed.*field->value = hourOfTwelve ? hourOnHalf(*value, typed.hour) : *value;
    show(picker, section);
    return true;
}

bool FieldTyping::takeLetter(QDateTimeEdit& picker, QChar letter) {
    Fields& typed = *m_typed;
    const QLocale locale = picker.locale();
    if (locale.amText().startsWith(letter, Qt::CaseInsensitive))
        typed.hour %= kHalfDay;
    else if (locale.pmText().startsWith(letter, Qt::CaseInsensitive))
        typed.hour = typed.hour % kHalfDay + kHalfDay;
    // The other letters, as the M of PM, leave the choice as it is.
    show(picker, QDateTimeEdit::AmPmSection);
    return true;
}

std::optional<int> FieldTyping::twoDigitValue(int digit, int low, int high) {
    if (m_tens) {
        const int both = *m_tens * 10 + digit;
        m_tens.reset();
        if (both >= low && both <= high)
            return both;
    }
    if (digit * 10 <= high)
        m_tens = digit;
    // A lone 0 names no day, month or hour of twelve yet: the field stays until the next digit.
    if (digit < low)
        return std::nullopt;
    return digit;
}

void FieldTyping::show(QDateTimeEdit& picker, QDateTimeEdit::Section section) {
    const QDateTimeEdit::Sections shown = picker.displayedSections();
    if (shown & QDateTimeEdit::DateSections_Mask)
        picker.setDate(nearestDate(*m_typed, picker.minimumDate(), picker.maximumDate()));
    if (shown & QDateTimeEdit::TimeSections_Mask)
        picker.setTime(nearestTime(*m_typed, picker.minimumTime(), picker.maximumTime()));
    picker.setSelectedSection(section);
    m_shown = picker.dateTime();
}

} // namespace platform::ui
