#pragma once
// The requests the device serves in request framing, one handler each, and
// which of them its boot loader serves too. A request without a handler is
// answered with the error character.

#include "sim/device/DeviceSession.h"
#include "sim/device/RequestFrame.h"

namespace sim {

struct RequestHandler {
    std::uint8_t request; // low six bits of the code
    Reply (*answer)(DeviceSession& session, const Request& request);
    bool bootLoader; // served by the boot loader as well as by the application
};

[[nodiscard]] const RequestHandler* findRequestHandler(std::uint8_t request);

} // namespace sim
