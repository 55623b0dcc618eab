// BackgroundThread's writes to the device on behalf of the sibling
// programs: a settings block, a command frame, a location to delete.

#include "Zorelo/device/DeviceThread.h"

#include "Zorelo/device/ConnectionState.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/OlderDeviceBlocks.h"
#include "Zorelo/device/SessionCommands.h"
#include "Zorelo/device/SettingsCommands.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "records/SyncMemoryValues.h"

#include <algorithm>

using platform::Message;

namespace {

constexpr const char* kDeviceWriteHandlingTag = "BackgroundThread";
// Given for both timeout arguments of a settings write; the other writes in these handlers use the
// defaults of Request.
constexpr DWORD kSettingsWriteTimeout = 20;

// The size a settings buffer has for each device type that takes one.
struct SettingsForm {
    DWORD deviceType;
    std::size_t size;
};

// Type 6 has no row, but OnSaveSettings returns for it before it looks here.
constexpr SettingsForm kSettingsForms[] = {
    {DEVICE_TYPE_0, kSettingsAnswerSize},
    {DEVICE_TYPE_3, kSettingsAnswerSize},
    {DEVICE_TYPE_OLDER, kOlderSettingsSize},
};

// Gives null for a type without a row; otherwise a pointer into the constant table, which stays
// valid.
const SettingsForm* settingsFormOf(DWORD deviceType) {
    const auto* found = std::find_if(std::begin(kSettingsForms), std::end(kSettingsForms),
                                     [&](const SettingsForm& form) { return form.deviceType == deviceType; });
    return found == std::end(kSettingsForms) ? nullptr : found;
}

// The view borrows the message's payload and must not outlive it. A message without a payload
// gives an empty view, which the size checks of the handlers then refuse.
std::span<const BYTE> payloadBytes(const Message& message) {
    return message.payload ? std::span<const BYTE>(message.payload->bytes()) : std::span<const BYTE>();
}

} // namespace

// Goes from the connection to the device type to the buffer size before anything is written. Only
// a missing head gives the device up; a wrong type or size is the message's fault and leaves the
// connection as it is.
void DeviceThread::OnSaveSettings(Message& message) {
    if (!IsHeadConnected()) {
        LogMessage("Device not connected WM_DISABLE_INTERFACE", TRACE_ERROR);
        GiveUpDevice("Device not connected WM_DISABLE_INTERFACE", PORT_CLOSE_SAVE_SETTINGS_WITHOUT_HEAD);
        return;
    }
    const DWORD deviceType = m_connection.deviceType;
    // Type 6 is turned away quietly: nothing is sent and no command result is written.
    if (deviceType == DEVICE_TYPE_6) {
        LogFormat(TRACE_DEBUG1, "[BGTd] WM_SAVE_SETTINGS_TO_DEVICE inhibited for Nimbrel (devtype %u)",
                  deviceType);
        return;
    }
    const SettingsForm* form = settingsFormOf(deviceType);
    if (form == nullptr) {
        LogFormat(TRACE_ERROR, "[BGTd] WM_SAVE_SETTINGS_TO_DEVICE bad device type: %d",
                  static_cast<int>(deviceType));
        return;
    }
    // A buffer of another device type's form would be decoded as this one's.
    const std::span<const BYTE> settings = payloadBytes(message);
    // The size must match exactly, as SaveOlderSettings copies the whole block on the strength of
    // this check.
    if (settings.size() != form->size) {
        LogFormat(TRACE_ERROR,
                  "[BGTd] WM_SAVE_SETTINGS_TO_DEVICE refused: %zu bytes for device type %u "
                  "(%zu expected)",
                  settings.size(), deviceType, form->size);
        if (deviceType != DEVICE_TYPE_OLDER)
            WriteCommandData(false);
        return;
    }
    if (deviceType == DEVICE_TYPE_OLDER)
        SaveOlderSettings(settings);
    else
        SaveSettings(settings);
}

// Decodes the posted answer into a settings record and sends that record, so what reaches the
// device has passed the conversion.
void DeviceThread::SaveSettings(std::span<const BYTE> settingsAnswer) {
    TorvaIISettings settings;
    ResetSettingsRecord(settings);
    // A buffer of the right size can still fail to convert. Nothing has gone to the device by
    // then, so the failure is reported and the port is kept.
    if (!ConvertMessageToSettings(settingsAnswer, settings)) {
        LogMessage("[BGTd] WM_SAVE_SETTINGS_TO_DEVICE refused: not a settings answer", TRACE_ERROR);
        WriteCommandData(false);
        return;
    }
    const bool written = SetTorvaIISettings(
        m_connection.deviceType, settings,
        m_port.Request(kDeviceWriteHandlingTag, kSettingsWriteTimeout, kSettingsWriteTimeout));
    // Here the exchange with the device itself failed, so the device is given up before the result
    // is written below.
    if (!written) {
        LogMessage("[BGTd] Cannot save new settings to device WM_DISABLE_INTERFACE", TRACE_ERROR);
        GiveUpDevice("[BGTd] Cannot save new settings to device", PORT_CLOSE_SETTINGS_WRITE);
    }
    WriteCommandData(written);
}

// The older device's result goes to nobody: "CommandData" is not its channel.
void DeviceThread::SaveOlderSettings(std::span<const BYTE> block) {
    LogHexDump("[BGTd]", "Settings to set", block.data(), static_cast<int>(block.size()));
    OlderSettingsBlock settings{};
    // The copy has no bound of its own: it relies on the caller having matched the block's size to
    // the older form.
    std::copy(block.begin(), block.end(), settings.begin());
    // A write of the block is not given up halfway because the thread is asked to end.
    const RunFlag goOn{TRUE};
    // The context holds a pointer to goOn, so that flag has to live until the write returns. It
    // takes the place of the run flag in this one request only.
    SendContext context = m_port.Request(kDeviceWriteHandlingTag);
    context.canRun = &goOn;
    if (WriteOlderSettingsBlock(settings, m_connection.values, context))
        return;
    LogMessage("[BGTd] bErr WM_DISABLE_INTERFACE", TRACE_ERROR);
    GiveUpDevice("[BGTd] bErr", PORT_CLOSE_OLDER_SETTINGS_WRITE);
}

// Sends a ready-made frame as it stands. The message's lParam is the frame's length and the
// payload holds its bytes; the buffer may be longer than the frame, but not shorter.
void DeviceThread::OnSendCommand(Message& message) {
    LogMessage("[BGTd] WM_SEND_COMMAND_TO_DEVICE", TRACE_DEBUG3);
    if (!IsHeadConnected()) {
        LogMessage("Device not connected\n", TRACE_DEBUG3);
        GiveUpDevice("Device not connected", PORT_CLOSE_COMMAND_WITHOUT_HEAD);
        LogMessage("Cannot set new odometer value\n", TRACE_DEBUG3);
        WriteCommandData(false);
        return;
    }
    const std::span<const BYTE> buffer = payloadBytes(message);
    // With a 64-byte buffer, a length of 10 sends the first 10 bytes, while 0, -1 and 65 are
    // refused. Zero needs the first test, since it would pass the comparison with the buffer size.
    if (message.lParam <= 0 || static_cast<std::size_t>(message.lParam) > buffer.size()) {
        LogFormat(TRACE_ERROR, "[BGTd] WM_SEND_COMMAND_TO_DEVICE refused: frame of %lld bytes in %zu",
                  static_cast<long long>(message.lParam), buffer.size());
        WriteCommandData(false);
        return;
    }
    // Bytes of the buffer beyond the stated length are left out of the frame.
    const auto frame = buffer.first(static_cast<std::size_t>(message.lParam));
    if (scwa(m_connection.deviceType, frame, m_port.Request("WM_SEND_COMMAND_TO_DEVICE"))) {
        WriteCommandData(true);
        return;
    }
    LogMessage("[BGTd] WM_DISABLE_INTERFACE", TRACE_ERROR);
    GiveUpDevice("[BGTd] WM_SEND_COMMAND_TO_DEVICE", PORT_CLOSE_COMMAND_WRITE);
}

// Deletes one location by its number. The outcome goes to the log only, and a failed delete does
// not give the device up here, unlike a failed settings or command write.
void DeviceThread::OnDeleteLocation(Message& message) {
    if (!IsHeadConnected()) {
        g_dwPort = 0;
        DropPort("[BGTd] WM_DELETE_LOCATION", PORT_CLOSE_DELETE_LOCATION_WITHOUT_HEAD);
        return;
    }
    // Only the low byte names the location: 0x105 becomes 5.
    const DWORD location = static_cast<DWORD>(message.lParam) & 0xFF;
    LogMessage(DeleteLocation(m_connection.deviceType, location, m_port.Request(kDeviceWriteHandlingTag))
                   ? "Location Deleted\n"
                   : "Cannot delete location\n",
               TRACE_DEBUG3);
}
