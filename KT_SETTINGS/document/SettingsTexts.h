#pragma once
// The texts the pages build from translated formats: a format with one
// number, the track's data length, interval and display scale.

#include "platform/WinTypes.h"

#include <ctime>
#include <functional>
#include <string>

namespace quorlan {

// The translation of a text id in the current language.
using TextSource = std::function<std::string(UINT id)>;

// A translated format filled with one number. The number takes whatever
// form the format's one conversion asks for (an integer is truncated); a
// format with no conversion, or more than one, or one that is not a number's,
// is shown as it stands: a translation never decides what is read.
[[nodiscard]] std::string FormatNumber(const std::string& format, double value);
// A translated format filled with one text, by the same rule: only a format
// whose one conversion is a text's takes it.
[[nodiscard]] std::string FormatText(const std::string& format, const std::string& text);
// "%u %%" of a percentage.
[[nodiscard]] std::string FormatPercent(int percent);

// The time the track memory covers at an interval: one line per part that is
// not 0 (days, hours, minutes, seconds), each ending in "\n"; empty for 0.
[[nodiscard]] std::string FormatDuration(int interval, const TextSource& text);
// The interval between track points, in seconds below a minute, else in minutes.
[[nodiscard]] std::string FormatTrackInterval(int interval, const TextSource& text);
// The display scale in kilometres, or in miles when units is 0.
[[nodiscard]] std::string FormatTrackScale(int scale, LONG units, const TextSource& text);

// A date of the record in the format of the home country (IDS_DATE_FORMAT_*);
// empty when it cannot be shown.
[[nodiscard]] std::string FormatSettingsDate(std::time_t when, LONG countryCode, const TextSource& text);

} // namespace quorlan
