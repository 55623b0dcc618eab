/*
 * Turns the command line into flags by looking up each known switch among the arguments. Their
 * order and repetition do not matter, and unknown arguments are ignored.
 */
#include "Zorelo/shell/SyncSwitches.h"

#include <algorithm>
#include <strings.h>
#include <vector>

namespace {

struct Switch {
    const char* text;
    // A pointer to member lets one loop set every flag, so a new switch needs only a table row and
    // its field.
    bool SyncSwitches::*flag;
};

constexpr Switch kSwitches[] = {
    {"/s", &SyncSwitches::startService},
    {"/u", &SyncSwitches::platformTest},
    {"/t", &SyncSwitches::stopRequest},
    {"/d", &SyncSwitches::debug},
};

// The switch that keeps the program out of service mode, always added.
constexpr const char* kInteractiveSwitch = "/a";

// Whole arguments are compared without regard to case: "/S" matches "/s", but "/sx" does not.
bool given(std::span<const std::string> arguments, const char* text) {
    return std::any_of(arguments.begin(), arguments.end(), [text](const std::string& argument) {
        return strcasecmp(argument.c_str(), text) == 0;
    });
}

} // namespace

SyncSwitches EvaluateSyncSwitches(std::span<const std::string> arguments) {
    std::vector<std::string> withInteractive(arguments.begin(), arguments.end());
    withInteractive.emplace_back(kInteractiveSwitch);
    SyncSwitches switches;
    switches.serviceFlag = !given(withInteractive, kInteractiveSwitch);
    for (const Switch& entry : kSwitches)
        switches.*entry.flag = given(withInteractive, entry.text);
    return switches;
}
