/*
 * Prints chosen members of a settings record as text through a table of names and member pointers.
 * SettingsFieldLines walks the table in order and has valueText read each member from the record
 * and format it by its type. A further field therefore needs one more row, and a further member
 * type needs an alternative in Member and perhaps a branch in valueText.
 */
#include "tools/SettingsBlockFields/SettingsBlockFields.h"

#include "platform/text/StringFormat.h"

#include <functional>
#include <variant>

namespace {

using Member = std::variant<LONG TorvaIISettings::*, DWORD TorvaIISettings::*, float TorvaIISettings::*,
                            BYTE TorvaIISettings::*, char TorvaIISettings::*, std::time_t TorvaIISettings::*,
                            std::string TorvaIISettings::*>;

// The pointer names a member, not a value, so one constant table serves every record.
struct Field {
    const char* name;
    Member member;
};

// Makes the label from the member's own name, so the two cannot drift apart: FIELD(Volume) yields
// "Volume" and &TorvaIISettings::Volume. A misspelt member does not compile.
#define FIELD(name)                                                                                          \
    Field {                                                                                                  \
#name, &TorvaIISettings::name                                                                        \
    }
// The order here is the order of the output, so moving a row changes the lines for every block.
const Field kFields[] = {
    FIELD(SerialNumber),
    FIELD(DeviceType),
    FIELD(Firmware),
    FIELD(DatabaseVersion),
    FIELD(Flags),
    FIELD(WarningRange),
    FIELD(HeadingSensitive),
    FIELD(Volume),
    FIELD(FirstBeep),
    FIELD(Units),
    FIELD(SpeedSensitive),
    FIELD(AudioWarningStart),
    FIELD(AutoRange),
    FIELD(MuteOnTouch),
    FIELD(ContrastAdjust),
    FIELD(DayLightSaving),
    FIELD(TimeOffsetFromGMT),
    FIELD(TrackInterval),
    FIELD(Language),
    FIELD(SpeedType),
    FIELD(PositionFormat),
    FIELD(CountryCode),
    FIELD(UserSelectedCountry),
    FIELD(FreeMemory),
    FIELD(Stolen),
    FIELD(Mode),
    FIELD(RadarEnable),
    FIELD(StealthSpeed),
    FIELD(RadarMuteSpeed),
    FIELD(BacklightBrightness),
    FIELD(TopSpeedLogEnable),
    FIELD(TopSpeed),
    FIELD(Odometer),
    FIELD(VehicleProfile),
    FIELD(VehicleHeight),
    FIELD(TravelManagerFlags),
    FIELD(BussinessTotal),
    FIELD(CommuntingTotal),
    FIELD(PrivateTotal),
    FIELD(PcbSerialNumber),
    FIELD(PreferredFirmware),
    FIELD(WarningSpeed),
    FIELD(AverageSpeed),
    FIELD(AverageSpeedCount),
};
#undef FIELD

std::string valueText(const TorvaIISettings& settings, const Member& member) {
    return std::visit(
        [&](auto field) -> std::string {
            // The reference and const are stripped from the type below, as otherwise no comparison
            // with std::string or float would match.
            const auto& value = settings.*field;
            using Value = std::decay_t<decltype(value)>;
            // Text goes out as it is. A float is shown with up to six significant digits, so 0.5
            // stays 0.5 and 1234567 becomes 1.23457e+06. The rest are widened to a whole number,
            // which makes a char print as its code: 'A' gives 65.
            if constexpr (std::is_same_v<Value, std::string>)
                return value;
            else if constexpr (std::is_same_v<Value, float>)
                return platform::formatString("%g", static_cast<double>(value));
            else
                return std::to_string(static_cast<long long>(value));
        },
        member);
}

} // namespace

std::vector<std::string> SettingsFieldLines(const TorvaIISettings& settings) {
    std::vector<std::string> lines;
    // Each row gives one line, even when its value is zero or empty, so the number of lines is the
    // same for every record.
    for (const Field& field : kFields)
        lines.push_back(std::string(field.name) + ": " + valueText(settings, field.member));
    return lines;
}
