#pragma once
// Terminal controls beside termios: exclusive use, modem control lines and
// the driver's low-latency mode.

#include "platform/serial/SerialPort.h"

namespace platform::serial {

// 0 or the errno of the refusal: a second holder cannot open the port.
[[nodiscard]] int takeExclusiveUse(int fd);
void releaseExclusiveUse(int fd);

// A port without modem lines (a pseudo-terminal) takes the request as done.
[[nodiscard]] int applyModemLine(int fd, int line, ModemLine action);

// Asks the driver to hand over small reads at once; ignored where refused.
void requestLowLatency(int fd);

} // namespace platform::serial
