#include "platform/ui/PickerRange.h"

#include <QDateTime>

#include <cstdint>
#include <limits>

namespace platform::ui {

void holdDwordSecondsDays(QDateTimeEdit& picker) {
    picker.setDateRange(QDateTime::fromSecsSinceEpoch(0).date(),
                        QDateTime::fromSecsSinceEpoch(std::numeric_limits<std::uint32_t>::max()).date());
}

} // namespace platform::ui
