#pragma once
// Showing pictures and texts on the device's display. No program of the
// suite calls these.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"
#include "records/DeviceDetails.h"
#include "records/ServerDatabaseAccess.h"

#include <span>
#include <string>

// A picture: width W and height H (32-bit little-endian each), then H rows
// of ceil(W / 8) bytes. Sent in compressed chunks of whole rows that fit the
// device's packet size. Refused (nothing sent) when the picture is shorter
// than its rows, the packet size is below 12, or one row does not fit a chunk.
[[nodiscard]] bool DisplayMessage(DWORD deviceType, const DevDetails& details, std::span<const BYTE> picture,
                                  const SendContext& context);

// The text (UTF-8, sent as Windows-1252) without a terminator.
[[nodiscard]] bool DisplayTextMessage(DWORD deviceType, const std::string& text, const SendContext& context);

// Which stored pictures stand for messages 3 and 4.
inline constexpr int kDefaultMessageSelector = -1;

// The stored picture that stands for a message under a selector.
[[nodiscard]] DWORD StoredMessageShown(DWORD messageId, int selector);

// The stored message that tells the unit has no serial number.
inline constexpr DWORD kMessageNoSerialNumber = 1;

// Shows a stored message's picture when it has one of more than one byte;
// false when there is none or showing it failed.
[[nodiscard]] bool DisplayStoredMessage(DWORD deviceType, const DevDetails& details, DWORD messageId,
                                        int selector, ServerDatabaseAccess& database,
                                        const SendContext& context);

// Shows the picture of the unit's country when the unit's own settings row
// has none; true without showing anything when it has one.
[[nodiscard]] bool DisplayDeviceMessage(DWORD deviceType, const DevDetails& details, DWORD countryCode,
                                        ServerDatabaseAccess& database, const SendContext& context);
