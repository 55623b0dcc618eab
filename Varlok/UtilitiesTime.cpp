// Time conversions and the abortable sleep.

#include "Varlok/CUtilities.h"

#include "platform/clock/Clock.h"
#include "platform/text/StringFormat.h"

#include <cstdlib>

namespace {

constexpr std::time_t kAcceptedDistance = 315360000; // 3650 days
// Shorter sleeps, in milliseconds, run in one piece without looking at the abort flag.
constexpr DWORD kPlainSleepBelow = 250;
constexpr DWORD kSleepSlice = 500;

// A field that does not start with a number gives 0. The position must not lie beyond the end of
// the text, or substr throws.
int fieldAt(const std::string& text, size_t position, size_t length) {
    return std::atoi(text.substr(position, length).c_str());
}

void sleepMilliseconds(DWORD milliseconds) {
    platform::clock().sleepFor(std::chrono::milliseconds(milliseconds));
}

} // namespace

LONG CUtilities::ConvertTimeDate(const std::tm& localTime) {
    // mktime normalises the structure it is given, so it works on a copy. The -1 lets it decide
    // whether daylight saving applies.
    std::tm copy = localTime;
    copy.tm_isdst = -1;
    return static_cast<LONG>(std::mktime(&copy));
}

// Expects fields placed as in "2007-04-12 14:11", with ":16" optional; the separators are not
// checked. On failure out is left alone.
bool CUtilities::ConvertStandardStringToCTime(const std::string& text, std::time_t& out) {
    if (text.size() < 16)
        return false;
    std::tm local{};
    local.tm_year = fieldAt(text, 0, 4) - 1900;
    local.tm_mon = fieldAt(text, 5, 2) - 1;
    local.tm_mday = fieldAt(text, 8, 2);
    local.tm_hour = fieldAt(text, 11, 2);
    local.tm_min = fieldAt(text, 14, 2);
    local.tm_sec = text.size() >= 19 ? fieldAt(text, 17, 2) : 0;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const std::time_t now = platform::clock().now();
    // With a present-day clock this also rejects the -1 that mktime returns on failure.
    if (when <= now - kAcceptedDistance || when >= now + kAcceptedDistance)
        return false;
    out = when;
    return true;
}

void CUtilities::AbortableSleep(DWORD milliseconds, const bool& abort) {
    if (milliseconds < kPlainSleepBelow) {
        sleepMilliseconds(milliseconds);
        m_dwSleepTotal += milliseconds;
        return;
    }
    // Another thread sets the flag while this one sleeps.
    const auto aborted = [&abort] { return __atomic_load_n(&abort, __ATOMIC_ACQUIRE); };

    // The odd part is slept first, so that only whole slices remain: 1700 ms is 200 ms, then three
    // slices of 500. The flag is read before each slice, so an abort takes effect after about half
    // a second at most.
    DWORD slept = milliseconds % kSleepSlice;
    sleepMilliseconds(slept);
    for (DWORD slices = milliseconds / kSleepSlice; slices > 0 && !aborted(); --slices) {
        sleepMilliseconds(kSleepSlice);
        slept += kSleepSlice;
    }
    // Counts the time requested from the sleeps that ran, not the full request, when the sleep was
    // aborted.
    m_dwSleepTotal += slept;
    // The flag is read afresh, so an abort during the last slice is logged although the full time
    // has passed.
    if (aborted())
        WriteToLog(
            platform::formatString("Sleep aborted after %0.2f seconds", static_cast<float>(slept) / 1000.0f),
            true);
}
