/*
 * Runs the hand-back as an exchange over shared memory. HandBackSettings checks that the same unit
 * is still connected, then sends the odometer and after it the settings, each through
 * SendAndAwaitDone, which writes a value and waits for CommandData to change. Both replies arrive
 * in that one value, so the second send must not start before the first has ended. A failed
 * odometer does not hold back the settings; each failure adds its own text id.
 */
#include "KT_SETTINGS/document/SettingsHandBack.h"

#include "Zorelo/frames/RequestCodes.h"
#include "common/SharedMemory.h"
#include "platform/clock/Clock.h"
#include "records/SettingsCodec.h"
#include "resource_ids/SettingsIds.h"

#include <cstring>

using namespace saplow::ids;

namespace {

constexpr const char* kDeviceValue = "DEVICE";
// What the settings program sets in the spare settings when the user edited them.
constexpr std::size_t kUserModified = 3;
constexpr std::size_t kSerialNumberSize = 4;

// The unit the block was read from is still the one connected.
bool SameUnitConnected(CSharedMemory& memory, const TorvaIISettings& settings, LONG deviceType) {
    if (memory.GetDwordValue(kSettingsValidValue, 0) == 0 ||
        memory.GetDwordValue(kDeviceValue, 0xFFFFFFFF) != static_cast<DWORD>(deviceType))
        return false;
    SettingsAnswer stored{};
    DWORD length = static_cast<DWORD>(stored.size());
    // A block of any other size is refused before the serial number is copied out of it.
    if (!memory.GetValue(kSettingsValue, stored.data(), length) || length != stored.size())
        return false;
    DWORD serial = 0;
    // Copied bytewise, since the offset in a byte array need not be aligned for a DWORD.
    std::memcpy(&serial, stored.data() + kSettingsAnswerBlockOffset, kSerialNumberSize);
    return serial == settings.SerialNumber;
}

// Writes a value and waits for the sync program's answer to it. The answer's
// event is looked at before the write, so that an answer that comes while
// we pause is not taken for an old one.
bool SendAndAwaitDone(CSharedMemory& memory, platform::Clock& clock, const char* value, const BYTE* data,
                      DWORD length, std::chrono::milliseconds pause) {
    (void)memory.WaitForValueChange(kCommandDataValue, 0);
    if (pause.count() > 0)
        clock.sleepFor(pause);
    if (!memory.SetValue(value, data, length))
        return false;
    if (pause.count() > 0)
        clock.sleepFor(pause);
    // Any result but 0 counts as a failure, so the wait adds at most kReplyTimeoutMs before the
    // caller gets its answer.
    if (memory.WaitForValueChange(kCommandDataValue, kReplyTimeoutMs) != 0)
        return false;
    CommandDataBlock reply{};
    DWORD replyLength = static_cast<DWORD>(reply.size());
    return memory.GetValue(kCommandDataValue, reply.data(), replyLength) &&
           reply[kCommandCodeOffset] == COMMAND_DONE;
}

} // namespace

// Holds the request code, the payload's length (4 for a float) and the float's raw bytes; the rest
// of the block stays zero.
CommandDataBlock BuildOdometerCommand(float odometer) {
    CommandDataBlock command{};
    command[kCommandCodeOffset] = REQ_RESET_ODO;
    const DWORD length = sizeof odometer;
    std::memcpy(command.data() + kCommandLengthOffset, &length, sizeof length);
    std::memcpy(command.data() + kCommandPayloadOffset, &odometer, sizeof odometer);
    return command;
}

// The mark goes into the caller's own record before the conversion, so it stays set even when
// nothing is returned.
std::optional<SettingsAnswer> BuildEditedSettings(TorvaIISettings& settings) {
    settings.SpareSettings[kUserModified] = 1;
    SettingsMessage message{};
    if (!ConvertSettingsToMessage(settings, message, kHandBackProtocolTimeout))
        return std::nullopt;
    return MakeSettingsAnswer(message);
}

std::vector<UINT> HandBackSettings(CSharedMemory& memory, platform::Clock& clock, TorvaIISettings& settings,
                                   const HandBackRequest& request) {
    // Nothing has been written yet at this point, so another unit's values are not overwritten.
    if (!SameUnitConnected(memory, settings, request.deviceType))
        return {IDS_NO_UNIT_SETTINGS};
    std::vector<UINT> shown;
    if (request.odometerChanged) {
        const CommandDataBlock command = BuildOdometerCommand(settings.Odometer);
        // A pause of zero skips both sleeps in SendAndAwaitDone; the settings below use
        // kHandBackPause.
        if (!SendAndAwaitDone(memory, clock, kCommandDataValue, command.data(), kCommandDataSize,
                              std::chrono::milliseconds(0)))
            shown.push_back(IDS_ODOMETER_NOT_WRITTEN);
    }
    if (request.settingsChanged) {
        const std::optional<SettingsAnswer> answer = BuildEditedSettings(settings);
        // The test of answer must stay first, as the call dereferences it. A record that cannot be
        // converted shows the same text as a failed send.
        if (!answer || !SendAndAwaitDone(memory, clock, kSettingsValue, answer->data(),
                                         static_cast<DWORD>(answer->size()), kHandBackPause))
            shown.push_back(IDS_SETTINGS_NOT_WRITTEN);
    }
    return shown;
}
