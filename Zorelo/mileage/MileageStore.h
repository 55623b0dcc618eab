#pragma once
// Storing one mileage download in the local database: the device's row
// found or added, every point inserted in one transaction with one prepared
// statement, then the file compacted.

#include "platform/localdb/DbStatus.h"
#include "platform/localdb/LocalDatabase.h"
#include "records/MileagePoint.h"

#include <chrono>
#include <functional>
#include <span>
#include <string>

// Gets the progress bar's position after each point.
using MileageProgressReport = std::function<void(int position)>;

// Points in list order. With no points (no list came, or an empty one) the
// device row is still made and the file compacted. A failure is logged once
// and returned: a failed insert stores none of the download's points, a
// failed compaction leaves the file as it was before the compaction; the
// previous rows survive both.
[[nodiscard]] platform::localdb::DbStatus
StoreMileage(const std::string& mdbPath, const std::string& serialText, std::span<const MileagePoint> points,
             const MileageProgressReport& progress,
             std::chrono::milliseconds busyWait = platform::localdb::kDefaultBusyWait);
