#include "platform/udev/UdevPortFacts.h"

#include "platform/udev/PortDescriptions.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace platform::udev {
namespace {

// Windows' names for the classes a Linux subsystem stands for; others keep the subsystem's name.
struct ClassName {
    const char* subsystem;
    const char* className;
};
constexpr ClassName kClassNames[] = {
    {"tty", "Ports"},
    {"usb", "USB"},
};

// Where a device that is no port finds its description, best first.
enum class Origin { attribute, property };
struct DescriptionOrigin {
    Origin origin;
    const char* name;
};
constexpr DescriptionOrigin kDescriptionOrigins[] = {
    {Origin::attribute, "product"},
    {Origin::property, "ID_MODEL_FROM_DATABASE"},
    {Origin::property, "ID_MODEL"},
};

std::string text(const char* value) {
    return value ? value : "";
}

std::string attribute(udev_device* device, const char* name) {
    return device ? text(udev_device_get_sysattr_value(device, name)) : std::string();
}

// The first driver between the tty and its USB device: the USB serial driver
// (ftdi_sio, ...) or the interface's (cdc_acm).
std::string driverBelow(udev_device* tty, udev_device* usbDevice) {
    for (udev_device* device = tty; device && device != usbDevice; device = udev_device_get_parent(device)) {
        if (const char* driver = udev_device_get_driver(device))
            return driver;
    }
    return {};
}

// Where the port sits: its USB socket, and the interface that tells the ports
// of a multi-port converter apart. Two present ports never share it, which a
// serial number cannot promise, and the same converter in the same socket gets it back.
std::string identityOf(udev_device* usbDevice, udev_device* usbInterface) {
    return "usb-at:" + text(udev_device_get_devpath(usbDevice)) + ":" +
           attribute(usbInterface, "bInterfaceNumber");
}

std::string className(const char* subsystem) {
    const auto* entry =
        std::find_if(std::begin(kClassNames), std::end(kClassNames),
                     [&](const ClassName& name) { return std::strcmp(name.subsystem, subsystem) == 0; });
    return entry == std::end(kClassNames) ? subsystem : entry->className;
}

std::string descriptionOf(udev_device* device) {
    for (const DescriptionOrigin& origin : kDescriptionOrigins) {
        std::string value = origin.origin == Origin::attribute
                                ? attribute(device, origin.name)
                                : text(udev_device_get_property_value(device, origin.name));
        if (!value.empty())
            return value;
    }
    return {};
}

} // namespace

std::optional<PortInfo> usbPortOf(udev_device* tty) {
    const char* node = udev_device_get_devnode(tty);
    udev_device* usbDevice = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device");
    if (!node || !usbDevice)
        return std::nullopt;
    udev_device* usbInterface = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_interface");
    PortInfo port;
    port.path = node;
    port.vendorId = attribute(usbDevice, "idVendor");
    port.productId = attribute(usbDevice, "idProduct");
    port.manufacturer = attribute(usbDevice, "manufacturer");
    port.product = attribute(usbDevice, "product");
    port.serialNumber = attribute(usbDevice, "serial");
    port.driver = driverBelow(tty, usbDevice);
    port.identity = identityOf(usbDevice, usbInterface);
    port.description = windowsPortDescription(port);
    return port;
}

std::optional<PresentDevice> presentDeviceOf(udev_device* device) {
    const char* subsystem = udev_device_get_subsystem(device);
    if (!subsystem)
        return std::nullopt;
    if (std::strcmp(subsystem, "tty") == 0) {
        const auto port = usbPortOf(device);
        if (!port)
            return std::nullopt;
        return PresentDevice{className(subsystem), port->description};
    }
    std::string description = descriptionOf(device);
    if (description.empty())
        return std::nullopt;
    return PresentDevice{className(subsystem), std::move(description)};
}

} // namespace platform::udev
