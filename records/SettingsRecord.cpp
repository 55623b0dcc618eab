/*
 * Resets a settings record by building a default one, copying over the members that must survive,
 * and replacing the old record with it. A member added to the record is therefore cleared unless
 * keepUnresetFields also lists it. RawMessageValid is not listed, so after a reset
 * ConvertSettingsToMessage refuses the record until an answer has been decoded into it.
 */
#include "records/SettingsRecord.h"

namespace {

constexpr LONG kDefaultLaserWarningTime = 5;

// What a reset leaves as it was: the fields only the server database, the
// mileage totals and the sound and warning tables fill.
void keepUnresetFields(const TorvaIISettings& from, TorvaIISettings& to) {
    to.DeviceType = from.DeviceType;
    to.ResetOdoTo0 = from.ResetOdoTo0;
    to.VehicleProfile = from.VehicleProfile;
    to.VehicleHeight = from.VehicleHeight;
    to.TravelManagerFlags = from.TravelManagerFlags;
    to.BussinessTotal = from.BussinessTotal;
    to.CommuntingTotal = from.CommuntingTotal;
    to.PrivateTotal = from.PrivateTotal;
    to.ID_Device = from.ID_Device;
    to.SoundFlags = from.SoundFlags;
    to.SoundType = from.SoundType;
    to.SndAddr = from.SndAddr;
    to.WarningSpeed = from.WarningSpeed;
    to.WarningFlag = from.WarningFlag;
    to.AverageSpeed = from.AverageSpeed;
    to.AverageSpeedCount = from.AverageSpeedCount;
    to.LaserMuteTime = from.LaserMuteTime;
    to.RadarMuteTime = from.RadarMuteTime;
    to.ChipVersion = from.ChipVersion;
    to.TTFF = from.TTFF;
    to.AverageTTFF = from.AverageTTFF;
    to.TTFFCount = from.TTFFCount;
    to.BacklightColour = from.BacklightColour;
    to.LocationsNum = from.LocationsNum;
    to.SpareByte2 = from.SpareByte2;
    to.AlarmBacklightColour = from.AlarmBacklightColour;
}

} // namespace

void ResetSettingsRecord(TorvaIISettings& settings) {
    TorvaIISettings cleared;
    keepUnresetFields(settings, cleared);
    cleared.LaserWarningTime = kDefaultLaserWarningTime;
    // Has to come last: it overwrites the old values that keepUnresetFields reads.
    settings = std::move(cleared);
}
