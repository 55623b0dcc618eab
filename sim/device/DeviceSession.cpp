/*
 * Carries out two changes to the device on behalf of request handlers: storing a settings block
 * and rebooting.
 */
#include "sim/device/DeviceSession.h"

#include "sim/device/RequestCodes.h"

#include <cstdio>

namespace sim {

Reply DeviceSession::storeBlock(Bytes block) {
    // Stamped before storing, so a block copied from another unit does not bring its number along.
    stampSerialNumber(profile.type->block, block, profile.details.serialNumber);
    std::string error;
    if (!settings.replace(std::move(block), error)) {
        std::fprintf(stderr, "torva-sim: settings not stored: %s\n", error.c_str());
        return shortAnswer(kErrorChar);
    }
    return acknowledgement();
}

void DeviceSession::restart(DeviceMode mode) {
    profile.mode = mode;
    // A fresh state also abandons unfinished firmware programming and lets the announcements start
    // again.
    state = SessionState{};
    line = LineSettings::startingAt(profile.initialLineRate);
    ++content.reboots;
}

} // namespace sim
