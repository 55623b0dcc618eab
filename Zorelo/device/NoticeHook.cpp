/*
 * Builds a notice stamped with local time and passes it to a hook that drops it. TimedNoticeText
 * takes the time as a parameter, and WriteTimedNotice supplies the platform clock's.
 */
#include "Zorelo/device/NoticeHook.h"

#include "platform/clock/Clock.h"

#include <array>

void NoticeHook(IoWaitRecord*, const std::string&) {}

std::string TimedNoticeText(std::time_t when, const std::string& text) {
    std::tm local{};
    std::array<char, 32> stamp{};
    // A failed conversion or a zero from strftime leaves the array's content unspecified, so the
    // stamp is emptied and the text still goes out.
    if (localtime_r(&when, &local) == nullptr ||
        std::strftime(stamp.data(), stamp.size(), "%d/%m/%Y %H:%M:%S", &local) == 0)
        stamp[0] = '\0';
    return std::string("Time: ") + stamp.data() + "\r\n" + text + "\r\n";
}

void WriteTimedNotice(IoWaitRecord* waitRecord, const std::string& text) {
    NoticeHook(waitRecord, TimedNoticeText(platform::clock().now(), text));
}
