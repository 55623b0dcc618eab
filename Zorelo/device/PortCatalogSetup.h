#pragma once
// The sync program's port catalog, with what could not be set up logged.

#include "platform/udev/PortCatalog.h"

#include <memory>

// The ports CORVANTIS_PORTS names, then the system's USB serial ports.
[[nodiscard]] std::unique_ptr<platform::udev::PortCatalog> OpenPortCatalog();
