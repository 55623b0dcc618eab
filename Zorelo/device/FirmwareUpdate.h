#pragma once
// Programming a firmware image from the server database's Firmware table:
// the image goes as batches of REQ_PRG_FIRMW commands between
// REQ_START_PRG_FIRMW and REQ_END_PRG_FIRMW. No program of the suite calls
// this: firmware reaches the device through the server's pass-through.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"
#include "records/DeviceDetails.h"
#include "records/ServerDatabaseAccess.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// The image's records (4 bytes, a 16-bit little-endian length L, L bytes),
// each the payload of one REQ_PRG_FIRMW; nothing for an empty image or one
// whose last record is cut short.
[[nodiscard]] std::optional<std::vector<std::span<const BYTE>>>
SplitFirmwareImage(std::span<const BYTE> image);

// The device type that a START answer's first byte names for an update;
// nothing for a device that cannot be updated.
[[nodiscard]] std::optional<DWORD> UpdatableDeviceType(BYTE startAnswer);

[[nodiscard]] bool StartProgramFirmware(DWORD deviceType, const SendContext& context);
[[nodiscard]] bool EndProgramFirmware(DWORD deviceType, const SendContext& context);

// Waits for the boot loader's announcement and restarts the link with it;
// an application announcing itself is rebooted into the boot loader first.
[[nodiscard]] bool ReconnectDeviceBoot(const SendContext& context);

// Sends the image of the version for the device type and country, and
// records the version in the database; databaseAnswer gets the procedure's
// text. Refused when the packet size leaves no room for a batch, the image
// is empty or malformed, or a record does not fit an empty batch.
[[nodiscard]] bool UpdateFirmwareP2(const char* ident, float version, DWORD deviceType, LONG countryId,
                                    const DevDetails& details, ServerDatabaseAccess& database,
                                    const SendContext& context, std::string& databaseAnswer);

// Identifies the device, chooses its firmware version and programs it, then
// reboots it into its application.
[[nodiscard]] bool UpdateFirmware(ServerDatabaseAccess& database, const SendContext& context,
                                  const std::string& serialNumberText);
