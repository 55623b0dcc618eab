#pragma once
// Data exchange of date and time pickers with a time in seconds since 1970.

#include "platform/mfc/CDataExchange.h"

#include <ctime>

// A date picker moves the calendar day (the variable's time of day is kept),
// a time picker the time of day (the variable's day is kept); a date-time
// picker both. Local time; the day's own daylight saving applies.
void DDX_DateTimeCtrl(CDataExchange* pDX, int controlId, std::time_t& time);
// A time picker's time of day as seconds after midnight, whatever day.
void DDX_TimeOfDay(CDataExchange* pDX, int controlId, int& secondsOfDay);
