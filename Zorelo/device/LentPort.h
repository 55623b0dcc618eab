#pragma once
// The device port while BackgroundThread has lent it to the server session:
// the handle goes with the operations that may be used on it, and of the two
// threads the one that ends last closes it, exactly once.

#include "Zorelo/device/PortFunctions.h"

#include <optional>

// BackgroundThread lends the port.
void LendPort(const DevicePort& port);
// What the borrower may use; nothing when no port is out on loan.
[[nodiscard]] std::optional<DevicePort> BorrowedPort();
// The session is done with the port. True when BackgroundThread is still
// there to take it back; false when it has ended: the port was closed here.
bool ReturnLentPort(const char* logText);
// BackgroundThread ends. True when the port is still out on loan: the
// borrower closes it when it is done.
[[nodiscard]] bool EndLending();
