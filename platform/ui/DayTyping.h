#pragma once
// Digits typed into a date picker's day, taken as in a month of 31 days: a
// first digit that a second may follow waits for it, and a day the month
// lacks ends as the month's last day, never as a day that no digit named.

#include <QDateTimeEdit>
#include <QKeyEvent>

#include <optional>

namespace platform::ui {

class DayTyping {
public:
    // Takes the key when it types a digit into the day; any other key ends
    // the day's typing, and the picker handles it.
    [[nodiscard]] bool take(QDateTimeEdit& picker, const QKeyEvent& key);
    // The field is entered anew: the next digit starts the day again.
    void restart() { m_tens.reset(); }

private:
    std::optional<int> m_tens;
};

} // namespace platform::ui
