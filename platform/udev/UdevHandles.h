/*
 * Pairs each libudev object type with its unref function, so that a unique_ptr gives up its one
 * reference when it goes.
 */
#pragma once
// Owning pointers for libudev's reference-counted objects.

#include <libudev.h>

#include <memory>

namespace platform::udev {

// The function is a template argument, so the deleter holds no state.
template <typename T, T* (*Unref)(T*)> struct UdevUnref {
    void operator()(T* object) const { Unref(object); }
};

using UdevContext = std::unique_ptr<struct udev, UdevUnref<struct udev, udev_unref>>;
using UdevDevice = std::unique_ptr<udev_device, UdevUnref<udev_device, udev_device_unref>>;
using UdevEnumerate = std::unique_ptr<udev_enumerate, UdevUnref<udev_enumerate, udev_enumerate_unref>>;
using UdevMonitor = std::unique_ptr<udev_monitor, UdevUnref<udev_monitor, udev_monitor_unref>>;

} // namespace platform::udev
