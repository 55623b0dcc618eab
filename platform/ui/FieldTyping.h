#pragma once
// Digits and the AM/PM letters typed into a date or time picker, field by
// field. Each field typed stands while the others are typed after it: the
// picker shows the nearest value it holds (a day the month lacks as the
// month's last day, a date or time past its range as the range's end), and
// the next field typed goes over the fields as typed, not over what was shown.
// A first digit that a second may follow waits for it; the field typed stays
// selected, so that the next digit starts it anew. A year takes the toolkit's
// typing until its fourth digit.

#include <QDateTime>
#include <QDateTimeEdit>
#include <QKeyEvent>

#include <optional>

namespace platform::ui {

class FieldTyping {
public:
    // Takes the key when it types into the field selected; any other key
    // ends that field's typing, and the picker handles it.
    [[nodiscard]] bool take(QDateTimeEdit& picker, const QKeyEvent& key);
    // The field is entered anew: the next digit starts it again.
    void restartField();
    // The picker is entered anew: the fields typed start from what it shows.
    void restart();

    struct Fields {
        int year;
        int month;
        int day;
        int hour;
        int minute;
        int second;
    };

private:
    bool takeDigit(QDateTimeEdit& picker, QDateTimeEdit::Section section, int digit);
    bool takeLetter(QDateTimeEdit& picker, QChar letter);
    // The two-digit field's value once the digit is typed, if it names one.
    std::optional<int> twoDigitValue(int digit, int low, int high);
    void show(QDateTimeEdit& picker, QDateTimeEdit::Section section);

    std::optional<Fields> m_typed;
    // What the picker showed once the last key was taken: another value
    // there was set otherwise (the arrows, the calendar), and typing starts from it.
    QDateTime m_shown;
    std::optional<int> m_tens;
    // The digits of the year typed so far, and how many.
    int m_yearSoFar = 0;
    int m_yearDigits = 0;
};

} // namespace platform::ui
