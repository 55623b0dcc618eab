#pragma once
// Programming firmware: REQ_START_PRG_FIRMW, batches of image records
// (REQ_PRG_FIRMW items with REQ_SET_PROGRESS between them), REQ_END_PRG_FIRMW.
// Batches also load the location database as REQ_ADD_LOCATION items.

#include "sim/device/DeviceSession.h"
#include "sim/device/RequestFrame.h"

namespace sim {

[[nodiscard]] Reply startFirmware(DeviceSession& session, const Request& request);
// One acknowledgement per item after 0x02, then 0xFF; a record outside a
// programming session, or a progress item with a wrong checksum, is
// acknowledged with the error character. A batch with an item the device
// does not know is refused whole.
[[nodiscard]] Reply batch(DeviceSession& session, const Request& request);
// Keeps the records as the programmed image.
[[nodiscard]] Reply endFirmware(DeviceSession& session, const Request& request);

} // namespace sim
