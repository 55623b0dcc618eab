#pragma once
// Switching the device and the PC end of a serial line to another rate.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"

// The device's code of a rate; a rate it does not know becomes 1200 (code 3).
struct BaudRateChoice {
    DWORD rate;
    BYTE code;
};
[[nodiscard]] BaudRateChoice ChooseBaudRate(DWORD requestedRate);

// Asks the device for the rate and, once it acknowledged, switches the port.
// A port that is not a serial port (a pass-through socket) is left alone and
// counts as switched. False when the device refused, or when the port's rate
// could not be read or set: the two ends then disagree.
[[nodiscard]] bool ChangeBaudRate(DWORD deviceType, DWORD baudRate, const SendContext& context);
