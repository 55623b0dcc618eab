/*
 * Formats a time as local text of at most 127 characters; a longer or failed one comes back empty.
 */
#include "LODRUN/document/JourneyTimeText.h"

std::string FormatJourneyTime(std::time_t time, const std::string& format) {
    std::tm local{};
    char text[128];
    if (localtime_r(&time, &local) == nullptr ||
        std::strftime(text, sizeof text, format.c_str(), &local) == 0)
        return {};
    return text;
}
