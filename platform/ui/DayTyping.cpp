/*
 * Turns digit keys into the day of a date picker, remembering a first digit between calls and
 * applying each result at once, limited to the month shown.
 */
#include "platform/ui/DayTyping.h"

#include <algorithm>

namespace platform::ui {
namespace {

constexpr int kLongestMonth = 31;

std::optional<int> typedDigit(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.size() != 1 || !text.front().isDigit() ||
        (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return std::nullopt;
    return text.front().digitValue();
}

} // namespace

bool DayTyping::take(QDateTimeEdit& picker, const QKeyEvent& key) {
    const std::optional<int> digit = typedDigit(key);
    if (!digit || picker.currentSection() != QDateTimeEdit::DaySection) {
        restart();
        return false;
    }
    int day = *digit;
    if (m_tens && *m_tens * 10 + *digit >= 1 && *m_tens * 10 + *digit <= kLongestMonth) {
        day = *m_tens * 10 + *digit;
        restart();
    } else {
        // The digit waits as tens only if a day can follow it: 3 does, as 30 exists, but 4 does
        // not. After 3, a 5 makes 35, so it becomes day 5 itself.
        m_tens = *digit * 10 <= kLongestMonth ? digit : std::nullopt;
    }
    // A lone 0 names no day yet: the day shown stays until the next digit.
    if (day > 0) {
        const QDate shown = picker.date();
        picker.setDate(QDate(shown.year(), shown.month(), std::min(day, shown.daysInMonth())));
    }
    picker.setSelectedSection(QDateTimeEdit::DaySection);
    return true;
}

} // namespace platform::ui
