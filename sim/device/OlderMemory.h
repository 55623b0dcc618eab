#pragma once
// The older device's memory: its 160-byte settings block, read and written
// through the older framing.

#include "sim/device/DeviceSession.h"
#include "sim/device/OlderFrames.h"

namespace sim {

[[nodiscard]] Reply answerOlderRead(DeviceSession& session, const OlderRead& read, ConnectionValues values);
[[nodiscard]] Reply answerOlderWrite(DeviceSession& session, const OlderWrite& write);

} // namespace sim
