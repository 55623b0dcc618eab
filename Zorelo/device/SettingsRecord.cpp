/*
 * Resets a settings record to a fresh TorvaIISettings, with the laser warning time set to 5.
 */
#include "Zorelo/device/SettingsRecord.h"

namespace {

constexpr LONG kDefaultLaserWarningTime = 5;

} // namespace

void ResetSettingsRecord(TorvaIISettings& settings) {
    settings = TorvaIISettings{};
    settings.LaserWarningTime = kDefaultLaserWarningTime;
}
