#pragma once
// Texts the device routines build for the user. The suite shows none of
// them: the hook they go to does nothing.

#include "Zorelo/device/IoWaitRecord.h"

#include <ctime>
#include <string>

void NoticeHook(IoWaitRecord* waitRecord, const std::string& text);

// "Time: " and the time as "%d/%m/%Y %H:%M:%S", CR LF, the text, CR LF.
[[nodiscard]] std::string TimedNoticeText(std::time_t when, const std::string& text);
// The text stamped with the clock's current time, to the hook.
void WriteTimedNotice(IoWaitRecord* waitRecord, const std::string& text);
