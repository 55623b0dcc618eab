#pragma once
// The character format and flow control of a line as termios flags.

#include "platform/serial/SerialPort.h"

#include <termios.h>

namespace platform::serial {

// Raw mode with the settings' data bits, parity, stop bits and flow control;
// ERROR_INVALID_PARAMETER (and tio untouched) for a code the line cannot take.
// The rate is set apart (SerialRate.h).
[[nodiscard]] DWORD applyLineSettings(const SerialSettings& settings, termios& tio);

} // namespace platform::serial
