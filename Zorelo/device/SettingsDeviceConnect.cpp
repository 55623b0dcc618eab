// The connection of device types 0, 3 and 6.

#include "Zorelo/device/DeviceTypeConnections.h"

#include "Zorelo/device/DeviceDetailsRequest.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/SettingsCommands.h"
#include "common/SerialNumberText.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/text/StringFormat.h"

#include <ctime>

namespace {

constexpr const char* kSettingsDeviceConnectTag = "ConnectDevice";
constexpr DWORD kSettingsReadTimeout = 2;
constexpr DWORD kSettingsOverallTimeout = 6;

// std::clock counts processor time, so time spent blocked on the port hardly shows in this figure.
// The caller must set started anew before each step it wants measured on its own.
void logClocks(const char* step, std::clock_t started) {
    LogFormat(TRACE_DEBUG1, "%s: %s took %u clocks", kSettingsDeviceConnectTag, step,
              static_cast<unsigned>(std::clock() - started));
}

// The details are all the dialog gets of a device that runs without its firmware.
bool announceDeviceWithoutFirmware(const DevDetails& details) {
    LogFormat(TRACE_DEBUG3, "Serial number %s", FormatSerialNumber(details.dwSerialNumber).c_str());
    PostToDialog(kSettingsDeviceConnectTag, WM_POP_UP, 0, 0, PayloadOfRecord(details));
    LogFormat(TRACE_WARNING, "[%s] Device with no firmware connected", kSettingsDeviceConnectTag);
    return true;
}

// The port is closed here: the settings read is the one failure the user is told of.
bool giveUpWithoutSettings(const PortContext& port, DeviceThreadsDialog& dialog) {
    (void)port.functions.pCloseDevFun(kSettingsDeviceConnectTag, getWPort(kSettingsDeviceConnectTag));
    // One text serves both the message box and the log, so the two cannot differ.
    const std::string text =
        platform::formatString("[%s] Couldn't get settings from device", kSettingsDeviceConnectTag);
    dialog.ShowMessageBox(text);
    LogMessage(text, TRACE_ERROR);
    return false;
}

// Encodes the record first, so the dialog gets both messages or neither.
void publishSettings(DWORD deviceType, const TorvaIISettings& settings, const DevDetails& details) {
    SettingsMessage message{};
    // The record's own ProtocolTimeout goes in here, while the write commands put the read
    // time-out of their context in its place.
    if (!ConvertSettingsToMessage(settings, message, settings.ProtocolTimeout)) {
        LogFormat(TRACE_ERROR, "[%s] ConvertSettingsToMessage failed", kSettingsDeviceConnectTag);
        return;
    }
    LogFormat(TRACE_DEBUG2, "[%s] Serial number %s connected", kSettingsDeviceConnectTag,
              FormatSerialNumber(settings.SerialNumber).c_str());
    // Settings go out before the details, both with the device type as the second parameter.
    PostToDialog(kSettingsDeviceConnectTag, WM_UPDATE_APP, 0, deviceType, PayloadOf(message));
    PostToDialog(kSettingsDeviceConnectTag, WM_UPDATE_APP2, 0, deviceType, PayloadOfRecord(details));
}

} // namespace

// Fills the dialog's two records in place: first the details, then, for a device with firmware,
// the settings. False means that one of the two reads failed.
bool ConnectSettingsDevice(const PortContext& port, DWORD deviceType, DeviceThreadsDialog& dialog) {
    DevDetails& details = dialog.DeviceDetailsRecord();
    std::clock_t started = std::clock();
    // This failure is logged and returned with the port left open and no message box, unlike a
    // failed settings read.
    if (!GetDetails(deviceType, details, port.Request(kSettingsDeviceConnectTag))) {
        LogFormat(TRACE_ERROR, "[%s] Couldn't get details from device", kSettingsDeviceConnectTag);
        return false;
    }
    logClocks("GetDetails", started);
    // Tested before the settings read: a device without firmware counts as connected, but its
    // settings are not asked for and WM_UPDATE_APP is not posted.
    if (details.dwNoFirmware != 0)
        return announceDeviceWithoutFirmware(details);

    TorvaIISettings& settings = dialog.DeviceSettingsRecord();
    // Restarted so that the second figure leaves out the details request.
    started = std::clock();
    // These time-outs go with each of the up to four reads inside GetTorvaIISettings, not with the
    // whole loop.
    if (!GetTorvaIISettings(
            deviceType, settings,
            port.Request(kSettingsDeviceConnectTag, kSettingsReadTimeout, kSettingsOverallTimeout)))
        return giveUpWithoutSettings(port, dialog);
    logClocks("GetTorvaIISettings", started);
    (void)dialog.ReadRegUserDetails(settings);
    // The settings just read are not written back.
    LogFormat(TRACE_DEBUG1, "%s: SetTorvaIISettings disabled", kSettingsDeviceConnectTag);
    publishSettings(deviceType, settings, details);
    return true;
}
