/*
 * Limits pickers to the local moments that an unsigned 32-bit count of seconds since 1970 reaches.
 * The range of days is set once, while the times follow the date picker, since only the first and
 * last day are cut short.
 */
#include "platform/ui/PickerRange.h"

#include <QDateTime>

#include <cstdint>
#include <limits>

namespace platform::ui {
namespace {

QDateTime firstSecond() {
    return QDateTime::fromSecsSinceEpoch(0);
}

QDateTime lastSecond() {
    return QDateTime::fromSecsSinceEpoch(std::numeric_limits<std::uint32_t>::max());
}

} // namespace

void holdDwordSecondsDays(QDateTimeEdit& date) {
    date.setDateRange(firstSecond().date(), lastSecond().date());
}

void holdDwordSecondsTimes(QDateTimeEdit& time, const QDateTimeEdit& date) {
    const auto follow = [&time, &date] {
        const QDateTime first = firstSecond();
        const QDateTime last = lastSecond();
        // In UTC the last second is 06:28:15 on 7 February 2106, so that day's times end there;
        // another zone shifts both ends.
        if (date.date() == first.date())
            time.setMinimumTime(first.time());
        else
            time.clearMinimumTime();
        if (date.date() == last.date())
            time.setMaximumTime(last.time());
        else
            time.clearMaximumTime();
    };
    // With the time picker as context, the connection ends when either picker goes, so the
    // captured references are not used after that.
    QObject::connect(&date, &QDateTimeEdit::dateChanged, &time, follow);
    // The signal comes only on a change, so the date already shown is applied here.
    follow();
}

} // namespace platform::ui
