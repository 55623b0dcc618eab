#pragma once
// The requests the device serves in request framing, one handler each.
// A request without a handler is answered with the error character.

#include "sim/device/DeviceSession.h"
#include "sim/device/RequestFrame.h"

namespace sim {

struct RequestHandler {
    std::uint8_t request; // low six bits of the code
    Reply (*answer)(DeviceSession& session, const Request& request);
};

[[nodiscard]] const RequestHandler* findRequestHandler(std::uint8_t request);

} // namespace sim
