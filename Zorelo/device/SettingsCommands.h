#pragma once
// Reading the settings block of a device of type 0, 3 or 6 into the decoded
// record, and writing a record back.

#include "Zorelo/device/CommandSenders.h"
#include "platform/WinTypes.h"
#include "records/SettingsCodec.h"

// Up to four reads until one answer decodes into settings; each refused
// answer is reported. The database, when given, supplies the country id.
[[nodiscard]] bool GetTorvaIISettings(DWORD deviceType, TorvaIISettings& settings, const SendContext& context,
                                      CountryIdSource* database = nullptr);

// Encodes the record onto the block it was decoded from, with the answer
// time-out as the block's protocol time-out, and sends it compressed. A
// record that holds no decoded block is refused and nothing is sent.
[[nodiscard]] bool SetTorvaIISettings(DWORD deviceType, const TorvaIISettings& settings,
                                      const SendContext& context);
// The same through scwa2: true only for the device type's own acknowledgement.
[[nodiscard]] bool SetTorvaIISettings2(DWORD deviceType, const TorvaIISettings& settings,
                                       const SendContext& context);
