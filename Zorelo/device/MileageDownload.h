#pragma once
// Downloading a device's mileage log and its user waypoints.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"
#include "records/MileagePoint.h"
#include "records/WaypointRecord.h"

#include <vector>

// Tells the device to send long answers in blocks of blockSize bytes with a
// pause between them; (0, 0) goes back to sending without pauses.
[[nodiscard]] bool SetPcReceiveDataParameters(DWORD deviceType, DWORD blockSize, DWORD delay,
                                              const SendContext& context);

// Appends the points recorded since the start date. answerLength gets the
// answer's length, 0 when the read failed (and false).
[[nodiscard]] bool GetTorvaMileage(PackedDateTime startDate, std::vector<MileagePoint>& points,
                                   const SendContext& context, DWORD& answerLength,
                                   ProgressCallback progress);

// Appends the device's waypoints, one request each, until it answers that
// there are no more or the flag is cleared; progress gets the count after
// each one and 100 at the end. byteCount gets the bytes of the requests sent.
// False when a read failed or an answer was too short to be a waypoint; the
// waypoints read before stay in the list.
[[nodiscard]] bool GetTorvaWayPoints(std::vector<WaypointRecord>& waypoints, const SendContext& context,
                                     DWORD& byteCount, ProgressCallback progress);
