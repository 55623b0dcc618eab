#pragma once
// Decoding a settings answer into the record and encoding the record into
// the block the device is written with.

#include "platform/WinTypes.h"
#include "records/SettingsBlock.h"
#include "records/SettingsRecord.h"

#include <optional>
#include <span>

// What the decoder asks of the server database: column ID_Country of table
// Countries under "Code = %u". Nothing when there is no such row; the
// decoder keeps 0 then, and also when the look-up throws.
class CountryIdSource {
public:
    virtual ~CountryIdSource() = default;
    [[nodiscard]] virtual std::optional<LONG> CountryIdOfCode(DWORD countryCode) = 0;
};

// Decodes a 1028-byte SettingsAnswer (start byte 3, end byte 0xFF) into the
// record and keeps its block in RawMessage. False, with the record untouched,
// for any other form: the caller has nothing to write back then. Without a
// database, ID_Country and ForceToDeleteDatabase become 0.
[[nodiscard]] bool ConvertMessageToSettings(std::span<const BYTE> answer, TorvaIISettings& settings,
                                            CountryIdSource* database = nullptr);

// Encodes the record onto its RawMessage into message, so that bytes no member
// owns keep the device's values; byte 8 is the low byte of protocolTimeout.
// False, with message untouched, when the record holds no decoded block
// (RawMessageValid clear): sending that would wipe the device's settings.
[[nodiscard]] bool ConvertSettingsToMessage(const TorvaIISettings& settings,
                                            std::span<BYTE, kSettingsMessageSize> message,
                                            LONG protocolTimeout);
