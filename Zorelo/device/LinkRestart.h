#pragma once
// Restarting the link after a reboot or a failed transfer: START
// COMMUNICATION written and its answer read, with the events the firmware
// and serial-number routines report.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"

#include <optional>

// Up to the given attempts until an answer is read; a failed or short write
// ends them. The answer's first byte, or nothing.
[[nodiscard]] std::optional<BYTE> RestartCommunication(const char* ident, const SendContext& context,
                                                       int attempts);
