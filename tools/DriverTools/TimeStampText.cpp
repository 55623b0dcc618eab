/*
 * Formats a time as local date and time, with an empty text for a failed conversion.
 */
#include "tools/DriverTools/TimeStampText.h"

std::string FormatTimeStamp(std::time_t time) {
    std::tm local{};
    char text[64];
    if (!localtime_r(&time, &local) || std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local) == 0)
        return {};
    return text;
}
