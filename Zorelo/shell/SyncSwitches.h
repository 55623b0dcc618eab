#pragma once
// The sync program's command-line switches. Each is a whole argument in
// either case: paths start with "/" here, so a switch is never looked for
// inside another argument.

#include <span>
#include <string>

struct SyncSwitches {
    // Hand the process to a service manager; never set, since "/a" is always added.
    bool serviceFlag = false;
    bool startService = false; // "/s"
    bool platformTest = false; // "/u"
    bool stopRequest = false;  // "/t"
    bool debug = false;        // "/d"
};

[[nodiscard]] SyncSwitches EvaluateSyncSwitches(std::span<const std::string> arguments);
