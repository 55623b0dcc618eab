/*
 * Builds three runs of parameter rows for the settings procedures, to be placed within a
 * procedure's own table: none of them brings a return value or a call text. The caller's direction
 * goes onto every row, so the same list can serve procedures that differ in which way the values
 * travel. Each call returns a new vector, since direction and text lengths may differ from one
 * caller to the next. The order of the rows is part of the contract, because the call text has
 * markers without names and a row reaches its parameter by position alone.
 */
#include "database/SettingsProcedureMembers.h"

using namespace recordset_fields;

// The rows are typed on SettingsGeneralMembers, not on SettingsRowMembers as in the two functions
// below, so a class needs only the general members to use them. The dial text lengths come from
// the caller while all other rows are fixed. Three lengths cover four texts: number and prefix
// serve one each, and dialCode serves both the international and the home country code.
std::vector<Field<SettingsGeneralMembers>> GeneralSettingsParameters(Direction direction,
                                                                     DialTextLengths dialTexts) {
    using G = SettingsGeneralMembers;
    // There are 27 rows. Placed straight after a return value they give 27 markers, with the
    // warning range at the first and the stolen flag at the last. A row inserted in the middle
    // moves all later values on by one parameter, so the procedure's own list has to change in
    // step.
    return {
        Single("[@WarningRange]", &G::m_WarningRange, direction),
        Int("[@HeadingSensitive]", &G::m_HeadingSensitive, direction),
        Int("[@Volume]", &G::m_Volume, direction),
        Int("[@FirstBeep]", &G::m_FirstBeep, direction),
        Int("[@Units]", &G::m_Units, direction),
        Int("[@SpeedSensitive]", &G::m_SpeedSensitive, direction),
        Int("[@AudioWarningStart]", &G::m_AudioWarningStart, direction),
        Int("[@AutoRange]", &G::m_AutoRange, direction),
        Int("[@MuteOnTouch]", &G::m_MuteOnTouch, direction),
        Int("[@ContrastAdjust]", &G::m_ContrastAdjust, direction),
        Int("[@ShowDebugInfo]", &G::m_ShowDebugInfo, direction),
        Int("[@DayLightSaving]", &G::m_DayLightSaving, direction),
        Int("[@TimeOffsetFromGMT]", &G::m_TimeOffsetFromGMT, direction),
        Int("[@TrackInterval]", &G::m_TrackInterval, direction),
        Int("[@Language]", &G::m_Language, direction),
        Int("[@SpeedType]", &G::m_SpeedType, direction),
        Int("[@PositionFormat]", &G::m_PositionFormat, direction),
        Text("[@DialupNumber]", &G::m_DialupNumber, dialTexts.number, direction),
        Text("[@DialUpPrefix]", &G::m_DialUpPrefix, dialTexts.prefix, direction),
        Int("[@UseInternationalDial]", &G::m_UseInternationalDial, direction),
        Text("[@InternationalDialCode]", &G::m_InternationalDialCode, dialTexts.dialCode, direction),
        Text("[@HomeCountryDialCode]", &G::m_HomeCountryDialCode, dialTexts.dialCode, direction),
        Int("[@InitFlag]", &G::m_InitFlag, direction),
        Long("[@FreeMemory]", &G::m_FreeMemory, direction),
        Int("[@ForceToDeleteDatabase]", &G::m_ForceToDeleteDatabase, direction),
        Int("[@ForceToDownloadDataInterval]", &G::m_ForceToDownloadDataInterval, direction),
        Int("[@Stolen]", &G::m_Stolen, direction),
    };
}

// No lengths are passed in here; only the direction varies between callers.
std::vector<Field<SettingsRowMembers>> DeviceSettingsParameters(Direction direction) {
    using M = SettingsRowMembers;
    // These 20 rows are integers but for three. The band flags are bound as 12 bytes of binary
    // data, so a zero byte among them is data and not the end of a text. Top speed and odometer
    // are bound as Single and keep their fractions, which matters to MergeSettings when it
    // compares the stored top speed with the unit's.
    return {
        Int("[@TrackDisplayScale]", &M::m_TrackDisplayScale, direction),
        Int("[@Mode]", &M::m_Mode, direction),
        Int("[@UserSelectedCountry]", &M::m_UserSelectedCountry, direction),
        Binary("[@RadarBandFlags]", &M::m_RadarBandFlags, 12, direction),
        Int("[@X_Sensitivity]", &M::m_X_Sensitivity, direction),
        Int("[@Ku_Sensitivity]", &M::m_Ku_Sensitivity, direction),
        Int("[@K_Sensitivity]", &M::m_K_Sensitivity, direction),
        Int("[@Ka_Sensitivity]", &M::m_Ka_Sensitivity, direction),
        Int("[@RadarGeneralFlags]", &M::m_RadarGeneralFlags, direction),
        Int("[@StealthSpeed]", &M::m_StealthSpeed, direction),
        Int("[@RadarMuteSpeed]", &M::m_RadarMuteSpeed, direction),
        Int("[@DefaultOnlineDisplay]", &M::m_DefaultOnlineDisplay, direction),
        Int("[@DefaultOfflineDisplay]", &M::m_DefaultOfflineDisplay, direction),
        Int("[@BacklightBrightness]", &M::m_BacklightBrightness, direction),
        Int("[@BacklightOnatNightOnly]", &M::m_BacklightOnatNightOnly, direction),
        Int("[@TopSpeedLogEnable]", &M::m_TopSpeedLogEnable, direction),
        Single("[@TopSpeed]", &M::m_TopSpeed, direction),
        Int("[@RadarEnable]", &M::m_RadarEnable, direction),
        Int("[@StickySelections]", &M::m_StickySelections, direction),
        Single("[@Odometer]", &M::m_Odometer, direction),
    };
}

// The longest run, 39 rows; with the 27 general and 20 device rows a procedure that takes all
// three has 86 parameters besides its own. It mixes more kinds of binding than the others, so
// check the helper as well as the position when a row is added.
std::vector<Field<SettingsRowMembers>> OwnerAndFurtherParameters(Direction direction) {
    using M = SettingsRowMembers;
    // The kind of a row does not follow from its name: the warning and laser flags are texts of up
    // to 255, while the sound flags are an integer and the sound addresses 200 bytes of binary
    // data. The three mileage totals are Single, which lets MergeSettings store fractions of 0.1
    // and more. The last three rows are single bytes and so can hold no more than 255.
    return {
        Single("[@PreferredFirmware]", &M::m_PreferredFirmware, direction),
        Int("[@ResetOdoTo0]", &M::m_ResetOdoTo0, direction),
        Int("[@VehicleProfile]", &M::m_VehicleProfile, direction),
        Int("[@VehicleHeight]", &M::m_VehicleHeight, direction),
        Int("[@TravelManagerFlags]", &M::m_TravelManagerFlags, direction),
        Single("[@BussinessTotal]", &M::m_BussinessTotal, direction),
        Single("[@CommuntingTotal]", &M::m_CommuntingTotal, direction),
        Single("[@PrivateTotal]", &M::m_PrivateTotal, direction),
        Text("[@FirstName]", &M::m_FirstName, 20, direction),
        Text("[@Surname]", &M::m_Surname, 20, direction),
        Text("[@Address]", &M::m_Address, 100, direction),
        Text("[@Postcode]", &M::m_Postcode, 10, direction),
        Text("[@DayPhone]", &M::m_DayPhone, 15, direction),
        Text("[@EvePhone]", &M::m_EvePhone, 15, direction),
        Text("[@MobPhone]", &M::m_MobPhone, 15, direction),
        Text("[@Email]", &M::m_Email, 40, direction),
        Binary("[@SndAddr]", &M::m_SndAddr, 200, direction),
        Int("[@SoundFlags]", &M::m_SoundFlags, direction),
        Int("[@SoundType]", &M::m_SoundType, direction),
        Long("[@WarningSpeed]", &M::m_WarningSpeed, direction),
        Text("[@WarningFlag]", &M::m_WarningFlag, 255, direction),
        Long("[@AverageSpeed]", &M::m_AverageSpeed, direction),
        Long("[@AverageSpeedCount]", &M::m_AverageSpeedCount, direction),
        Text("[@LaserFlags]", &M::m_LaserFlags, 255, direction),
        Long("[@LaserStealthSpeed]", &M::m_LaserStealthSpeed, direction),
        Long("[@LaserMuteSpeed]", &M::m_LaserMuteSpeed, direction),
        Long("[@LaserWarningTime]", &M::m_LaserWarningTime, direction),
        Long("[@LaserMuteTime]", &M::m_LaserMuteTime, direction),
        Long("[@RadarMuteTime]", &M::m_RadarMuteTime, direction),
        Long("[@ChipVersion]", &M::m_ChipVersion, direction),
        Long("[@TTFF]", &M::m_TTFF, direction),
        Long("[@AverageTTFF]", &M::m_AverageTTFF, direction),
        Long("[@TTFFCount]", &M::m_TTFFCount, direction),
        Long("[@BacklightColour]", &M::m_BacklightColour, direction),
        Long("[@LocationsNum]", &M::m_LocationsNum, direction),
        Long("[@AlarmBacklightColour]", &M::m_AlarmBacklightColour, direction),
        Byte("[@CarriedByte1]", &M::m_CarriedByte1, direction),
        Byte("[@CarriedByte2]", &M::m_CarriedByte2, direction),
        Byte("[@VariableSpeedLimitWarningSpeed]", &M::m_VariableSpeedLimitWarningSpeed, direction),
    };
}
