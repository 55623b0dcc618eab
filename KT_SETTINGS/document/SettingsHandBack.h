#pragma once
// Handing the edited settings back to the sync program through "SyncMemory":
// a changed odometer as the reset-odometer command in "CommandData", then the
// whole settings block in "TorvaIISettings"; the sync program writes each to
// the unit and answers in byte 0 of "CommandData" (255 done, else failed).

#include "platform/WinTypes.h"
#include "records/SettingsBlock.h"
#include "records/SettingsRecord.h"
#include "records/SyncMemoryValues.h"

#include <chrono>
#include <optional>
#include <vector>

class CSharedMemory;
namespace platform {
class Clock;
}

inline constexpr LONG kHandBackProtocolTimeout = 20;
inline constexpr DWORD kReplyTimeoutMs = 5000;
inline constexpr auto kHandBackPause = std::chrono::milliseconds(250);

// "CommandData" asking the unit to set its odometer to the value (kilometres).
[[nodiscard]] CommandDataBlock BuildOdometerCommand(float odometer);
// The answer form of the record as edited by the user; nothing when the record
// holds no block read from the unit.
[[nodiscard]] std::optional<SettingsAnswer> BuildEditedSettings(TorvaIISettings& settings);

struct HandBackRequest {
    LONG deviceType;
    bool odometerChanged;
    bool settingsChanged;
};

// Runs the hand-back on the store; the text ids to show, in order. Writes
// nothing (and gives IDS_NO_UNIT_SETTINGS) when no unit is connected any more or another
// unit, by serial number or type, is connected now.
[[nodiscard]] std::vector<UINT> HandBackSettings(CSharedMemory& memory, platform::Clock& clock,
                                                 TorvaIISettings& settings, const HandBackRequest& request);
