#pragma once
// Which device arrivals and removals concern the sync program: the maker's
// USB ids, and the connection type told by the device's description.

#include "platform/WinTypes.h"

#include <string>

struct DeviceChangeClass {
    bool makersDevice = false; // vendor 0403 with product fb60 or 6001
    DWORD usbType = 0;         // USB_TYPE_*; USB_TYPE_NONE when the description tells none
};

// Ids are four lower-case hex digits; the description is the one Windows would show.
[[nodiscard]] DeviceChangeClass ClassifyDeviceChange(const std::string& vendorId,
                                                     const std::string& productId,
                                                     const std::string& description);
// The log name of a connection type.
[[nodiscard]] const char* UsbTypeName(DWORD usbType);
