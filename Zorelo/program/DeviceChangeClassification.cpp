/*
 * Decides whether a USB device is the maker's from its vendor and product ids, and only then looks
 * for its connection type in the description. UsbTypeName turns that type into text for the log.
 */
#include "Zorelo/program/DeviceChangeClassification.h"

#include "Zorelo/device/DeviceSessionState.h"

#include <array>
#include <string_view>

namespace {

struct DescriptionType {
    std::string_view substring;
    DWORD usbType;
};
// In order: the first substring found decides.
constexpr std::array kDescriptionTypes{
    DescriptionType{"Corvantis HighSpeed USB Device", USB_TYPE_HIGHSPEED},
    DescriptionType{"Corvantis USB Serial Port", USB_TYPE_HIGHSPEED},
    DescriptionType{"USB Serial Port", USB_TYPE_SERIALCONVERTER},
    DescriptionType{"USB Serial Converter", USB_TYPE_SERIALCONVERTER},
};

bool isMakersDevice(const std::string& vendorId, const std::string& productId) {
    // The comparison is exact, so the ids must arrive in lower case: "FB60" would not match.
    return vendorId == "0403" && (productId == "fb60" || productId == "6001");
}

} // namespace

DeviceChangeClass ClassifyDeviceChange(const std::string& vendorId, const std::string& productId,
                                       const std::string& description) {
    DeviceChangeClass found;
    found.makersDevice = isMakersDevice(vendorId, productId);
    if (!found.makersDevice)
        return found;
    // The order of the table matters: "Corvantis USB Serial Port" also contains "USB Serial Port",
    // so with the shorter entry first a high-speed device would be taken for a serial converter.
    for (const DescriptionType& entry : kDescriptionTypes)
        if (description.find(entry.substring) != std::string::npos) {
            found.usbType = entry.usbType;
            break;
        }
    return found;
}

const char* UsbTypeName(DWORD usbType) {
    switch (usbType) {
    case USB_TYPE_HIGHSPEED:
        return "USB_TYPE_HIGHSPEED";
    case USB_TYPE_SERIALCONVERTER:
        return "USB_TYPE_SERIALCONVERTER";
    default:
        return "*** USB_TYPE_NONE ***";
    }
}
