#pragma once
// What a mileage download asks the device for: refused for old firmware,
// else the points since the newest one the local database holds for the
// device.

#include "platform/localdb/DbStatus.h"
#include "platform/localdb/LocalDatabase.h"
#include "records/PackedDateTime.h"

#include <chrono>
#include <string>

// 2000-01-01 00:00:01: the whole log, for a device with no stored point.
inline constexpr PackedDateTime kWholeMileageLog = 0x420001;

// Firmware "major + minor / 10" above 2.39, judged in whole tenths.
[[nodiscard]] bool MileageFirmwareSupported(float firmware);

// The start for the device named by its serial text. The newest stored
// point is asked for again and comes back as a duplicate. A database error
// is logged once and returned; start is then untouched.
[[nodiscard]] platform::localdb::DbStatus
GetMileageRequestStart(const std::string& mdbPath, const std::string& serialText, PackedDateTime& start,
                       std::chrono::milliseconds busyWait = platform::localdb::kDefaultBusyWait);
