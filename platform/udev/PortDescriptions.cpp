/*
 * Picks a description from a table of rules tried in order, where the first match wins. A port
 * with ids 0403 and fb60 and the driver ftdi_sio fits the first two rules and gets the first one's
 * text, so specific rules must stay above general ones.
 */
#include "platform/udev/PortDescriptions.h"

#include <algorithm>
#include <iterator>

namespace platform::udev {
namespace {

// An empty field matches anything.
struct DescriptionRule {
    const char* vendorId;
    const char* productId;
    const char* driver;
    const char* description;
};

// The maker's own converter id first: its driver names it after the maker.
constexpr DescriptionRule kRules[] = {
    {"0403", "fb60", "", "Corvantis USB Serial Port"},
    {"", "", "ftdi_sio", "USB Serial Port"},
    {"", "", "cdc_acm", "USB Serial Device"},
};

bool fieldMatches(const char* rule, const std::string& value) {
    return *rule == '\0' || value == rule;
}

bool ruleMatches(const DescriptionRule& rule, const PortInfo& port) {
    return fieldMatches(rule.vendorId, port.vendorId) && fieldMatches(rule.productId, port.productId) &&
           fieldMatches(rule.driver, port.driver);
}

} // namespace

std::string windowsPortDescription(const PortInfo& port) {
    const auto* rule = std::find_if(std::begin(kRules), std::end(kRules),
                                    [&](const DescriptionRule& entry) { return ruleMatches(entry, port); });
    // With no matching rule the device's own product string is used, which may be empty.
    return rule == std::end(kRules) ? port.product : rule->description;
}

} // namespace platform::udev
