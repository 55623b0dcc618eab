/*
 * Checks the order in which a port's description is chosen: known vendor and product ids first,
 * then the driver, then the product string.
 */
#include "platform/udev/PortDescriptions.h"

#include <gtest/gtest.h>

using namespace platform::udev;

namespace {

struct DescriptionCase {
    const char* vendorId;
    const char* productId;
    const char* driver;
    const char* product;
    const char* description;
};

TEST(PortDescriptionsTest, TheMakersIdsThenTheDriverThenTheProductString) {
    // The first row would fit all three rules and the ids win. With ftdi_sio or cdc_acm the
    // driver's text hides the product string, while ch341 has no text of its own, so the product
    // string is used. With nothing to go by the description is empty.
    const DescriptionCase cases[] = {
        {"0403", "fb60", "ftdi_sio", "Any", "Corvantis USB Serial Port"},
        {"0403", "6001", "ftdi_sio", "FT232R USB UART", "USB Serial Port"},
        {"0403", "6015", "ftdi_sio", "", "USB Serial Port"},
        {"2341", "0043", "cdc_acm", "Board", "USB Serial Device"},
        {"1a86", "7523", "ch341", "USB Serial", "USB Serial"},
        {"1234", "5678", "", "", ""},
    };
    for (const DescriptionCase& c : cases) {
        PortInfo port;
        port.vendorId = c.vendorId;
        port.productId = c.productId;
        port.driver = c.driver;
        port.product = c.product;
        EXPECT_EQ(windowsPortDescription(port), c.description) << c.vendorId << ":" << c.productId;
    }
}

} // namespace
