#pragma once
// Where each member of the settings record lives in the 1024-byte block and
// how it is written there: the one table that both the decoder and the
// encoder walk. Bytes no row owns are carried through from the last decode.

#include "records/SettingsRecord.h"

#include <concepts>
#include <cstddef>
#include <variant>

enum class FieldKind {
    Number,          // unsigned little-endian, zero-extended; written as its low bytes
    ProtocolTimeout, // a Number when decoded; written from the encoder's argument
    Scaled,          // float = value / scale; written rounded to the nearest integer
    Truncated,       // float = value; written truncated toward zero
    Ieee,            // single-precision float, bit for bit
    Date,            // PackedDateTime, 0 = no date
    Text,            // Windows-1252, zero-padded, no terminator when full; always written
    OwnerText,       // a Text that an empty member leaves as the block has it
    Raw,             // bytes as they are
    Flags,           // a byte vector, one element per byte, refilled on decoding
    Elements,        // an array of numbers, one byte each
};

using SettingsMember =
    std::variant<DWORD TorvaIISettings::*, LONG TorvaIISettings::*, BYTE TorvaIISettings::*,
                 char TorvaIISettings::*, float TorvaIISettings::*, std::time_t TorvaIISettings::*,
                 std::string TorvaIISettings::*, std::vector<BYTE> TorvaIISettings::*,
                 std::array<BYTE, kSoundAddressSize> TorvaIISettings::*,
                 std::array<LONG, kSpareSettingsCount> TorvaIISettings::*>;

// The integer members; time_t is an integer too, but a date's.
template <class Value>
concept NumberMember = std::integral<Value> && !std::same_as<Value, std::time_t>;

struct SettingsField {
    std::size_t offset;
    std::size_t width;
    FieldKind kind;
    float scale; // Scaled only
    SettingsMember member;
};

namespace settings_fields {

// The builders pair each kind with the only member type it can fill.
template <NumberMember Integer>
constexpr SettingsField number(std::size_t offset, std::size_t width, Integer TorvaIISettings::*member) {
    return {offset, width, FieldKind::Number, 1, member};
}
constexpr SettingsField protocolTimeout(std::size_t offset, LONG TorvaIISettings::*member) {
    return {offset, 1, FieldKind::ProtocolTimeout, 1, member};
}
constexpr SettingsField scaled(std::size_t offset, float scale, float TorvaIISettings::*member) {
    return {offset, 1, FieldKind::Scaled, scale, member};
}
constexpr SettingsField truncated(std::size_t offset, std::size_t width, float TorvaIISettings::*member) {
    return {offset, width, FieldKind::Truncated, 1, member};
}
constexpr SettingsField ieee(std::size_t offset, float TorvaIISettings::*member) {
    return {offset, 4, FieldKind::Ieee, 1, member};
}
constexpr SettingsField date(std::size_t offset, std::time_t TorvaIISettings::*member) {
    return {offset, 4, FieldKind::Date, 1, member};
}
constexpr SettingsField text(std::size_t offset, std::size_t width, std::string TorvaIISettings::*member) {
    return {offset, width, FieldKind::Text, 1, member};
}
constexpr SettingsField ownerText(std::size_t offset, std::size_t width,
                                  std::string TorvaIISettings::*member) {
    return {offset, width, FieldKind::OwnerText, 1, member};
}
constexpr SettingsField raw(std::size_t offset,
                            std::array<BYTE, kSoundAddressSize> TorvaIISettings::*member) {
    return {offset, kSoundAddressSize, FieldKind::Raw, 1, member};
}
constexpr SettingsField flags(std::size_t offset, std::size_t width,
                              std::vector<BYTE> TorvaIISettings::*member) {
    return {offset, width, FieldKind::Flags, 1, member};
}
constexpr SettingsField elements(std::size_t offset,
                                 std::array<LONG, kSpareSettingsCount> TorvaIISettings::*member) {
    return {offset, kSpareSettingsCount, FieldKind::Elements, 1, member};
}

using T = TorvaIISettings;

// In block order.
inline constexpr SettingsField kSettingsFields[] = {
    number(0, 4, &T::SerialNumber), date(4, &T::DatabaseVersion), protocolTimeout(8, &T::ProtocolTimeout),
    number(9, 1, &T::Flags), scaled(10, 20, &T::WarningRange), number(11, 1, &T::HeadingSensitive),
    number(12, 1, &T::Volume), number(13, 1, &T::FirstBeep), number(14, 1, &T::Units),
    number(15, 1, &T::SpeedSensitive), number(16, 1, &T::AudioWarningStart), number(17, 1, &T::AutoRange),
    number(18, 1, &T::MuteOnTouch), number(19, 1, &T::ContrastAdjust), number(20, 1, &T::ShowDebugInfo),
    number(21, 1, &T::DayLightSaving), number(22, 1, &T::TimeOffsetFromGMT), number(23, 1, &T::TrackInterval),
    elements(24, &T::SpareSettings), number(28, 1, &T::Language), number(29, 1, &T::SpeedType),
    number(30, 1, &T::PositionFormat), text(31, 32, &T::DialupNumber), number(63, 1, &T::DialUpPrefix),
    number(64, 1, &T::InitFlag), number(65, 1, &T::CountryCode), number(66, 1, &T::UseInternationalDial),
    text(67, 6, &T::InternationalDialCode), text(73, 5, &T::HomeCountryDialCode),
    number(78, 4, &T::FreeMemory), number(82, 1, &T::ForceToDownloadDataInterval), number(83, 1, &T::Stolen),
    flags(84, 32, &T::LocationTypeFlags), flags(116, 256, &T::CountryFlags),
    number(372, 1, &T::TrackDisplayScale), number(373, 1, &T::Mode), number(374, 1, &T::UserSelectedCountry),
    flags(375, 12, &T::RadarBandFlags), number(387, 1, &T::X_Sensitivity), number(388, 1, &T::Ku_Sensitivity),
    number(389, 1, &T::K_Sensitivity), number(390, 1, &T::Ka_Sensitivity),
    number(391, 1, &T::RadarGeneralFlags), number(392, 1, &T::StealthSpeed),
    number(393, 1, &T::RadarMuteSpeed), number(394, 1, &T::DefaultOnlineDisplay),
    number(395, 1, &T::DefaultOfflineDisplay), number(396, 1, &T::BacklightBrightness),
    number(397, 1, &T::BacklightOnatNightOnly), number(398, 1, &T::TopSpeedLogEnable),
    truncated(399, 2, &T::TopSpeed), number(401, 1, &T::RadarEnable), number(402, 1, &T::StickySelections),
    ieee(403, &T::Odometer), number(407, 1, &T::VehicleProfile), scaled(408, 10, &T::VehicleHeight),
    number(409, 1, &T::TravelManagerFlags), ieee(410, &T::BussinessTotal), ieee(414, &T::CommuntingTotal),
    ieee(418, &T::PrivateTotal), number(422, 1, &T::SpareByte), number(423, 4, &T::SpareLong),
    ownerText(427, 20, &T::FirstName), ownerText(447, 20, &T::Surname), ownerText(467, 100, &T::Address),
    ownerText(567, 10, &T::Postcode), ownerText(577, 15, &T::DayPhone), ownerText(592, 15, &T::EvePhone),
    ownerText(607, 15, &T::MobPhone), ownerText(622, 40, &T::Email), raw(662, &T::SndAddr),
    number(862, 1, &T::SoundFlags), number(863, 1, &T::SoundType), number(864, 1, &T::WarningSpeed),
    number(865, 1, &T::WarningFlag), number(866, 1, &T::AverageSpeed), number(867, 4, &T::AverageSpeedCount),
    number(871, 1, &T::LaserFlags), number(872, 1, &T::LaserStealthSpeed), number(873, 1, &T::LaserMuteSpeed),
    number(874, 1, &T::LaserWarningTime), number(875, 1, &T::LaserMuteTime),
    number(876, 1, &T::RadarMuteTime), number(877, 1, &T::ChipVersion), number(878, 2, &T::TTFF),
    number(880, 2, &T::AverageTTFF), number(882, 2, &T::TTFFCount), number(884, 2, &T::BacklightColour),
    number(886, 4, &T::LocationsNum), number(890, 1, &T::SpareByte2),
    number(891, 2, &T::AlarmBacklightColour),
    // 893..896 carried through
    number(897, 1, &T::VariableSpeedLimitWarningSpeed),
    // 898..1023 carried through
};

// Rows in block order, none overlapping the next, all inside the block, and
// numbers no wider than the 32 bits they are read into.
consteval bool fieldsAreWellFormed() {
    std::size_t end = 0;
    for (const SettingsField& field : kSettingsFields) {
        if (field.offset < end || field.width == 0 || (field.kind == FieldKind::Number && field.width > 4))
            return false;
        end = field.offset + field.width;
    }
    return end <= kSettingsMessageSize;
}
static_assert(fieldsAreWellFormed());

} // namespace settings_fields

using settings_fields::kSettingsFields;
