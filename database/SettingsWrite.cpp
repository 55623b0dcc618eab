#include "database/SettingsWrite.h"

#include "database/DownloadProcedures.h"
#include "database/SettingsProcedures.h"
#include "database/SettingsText.h"
#include "database/WriteTorvaIISettings.h"
#include "platform/text/StringFormat.h"

#include <cmath>

using platform::odbc::OdbcConnection;

namespace {

constexpr BYTE kCountryChosen = 0x80;
constexpr BYTE kCountryMaps = 0x01;
constexpr BYTE kTypeChosen = 0x01;
constexpr BYTE kTypeWarns = 0x02;
constexpr std::size_t kNoTypeSlot = 2;
constexpr std::size_t kUnsentTrailingSlots = 10;

// Runs one write; a failure is described in errorText as "\nCouldn't <what> - ...".
template <class Body>
BOOL WriteStep(const char* databaseFailure, const char* otherFailure, std::string& errorText, Body body) {
    try {
        body();
        return TRUE;
    } catch (const DbError& error) {
        errorText += databaseFailure + error.m_strError;
    } catch (...) {
        errorText += otherFailure;
    }
    return FALSE;
}

std::string SerialText(DWORD serialNumber) {
    return platform::formatString("%u", serialNumber);
}

void FillWrite(CCallWriteTorvaIISettings& write, DWORD serialNumber, const TorvaIISettings& settings) {
    write.m_SerialNumber = SerialText(serialNumber);
    write.m_CountryCode = settings.CountryCode;
    write.m_DatabaseVersion = settings.DatabaseVersion;
    write.m_ProtocolTimeout = settings.ProtocolTimeout;
    const std::string flags = CharacterText(settings.Flags);
    write.m_Flags.fill('\0');
    flags.copy(write.m_Flags.data(), write.m_Flags.size() - 1);
    write.m_WarningRange = settings.WarningRange;
    write.m_HeadingSensitive = settings.HeadingSensitive;
    write.m_Volume = settings.Volume;
    write.m_FirstBeep = settings.FirstBeep;
    write.m_Units = settings.Units;
    write.m_SpeedSensitive = settings.SpeedSensitive;
    write.m_AudioWarningStart = settings.AudioWarningStart;
    write.m_AutoRange = settings.AutoRange;
    write.m_MuteOnTouch = settings.MuteOnTouch;
    write.m_ContrastAdjust = settings.ContrastAdjust;
    write.m_ShowDebugInfo = settings.ShowDebugInfo;
    write.m_DayLightSaving = settings.DayLightSaving;
    write.m_TimeOffsetFromGMT = settings.TimeOffsetFromGMT;
    write.m_TrackInterval = settings.TrackInterval;
    write.m_Language = settings.Language;
    write.m_SpeedType = settings.SpeedType;
    write.m_PositionFormat = settings.PositionFormat;
    write.m_DialupNumber = settings.DialupNumber;
    write.m_DialUpPrefix = CharacterText(settings.DialUpPrefix);
    write.m_UseInternationalDial = settings.UseInternationalDial;
    write.m_InternationalDialCode = settings.InternationalDialCode;
    write.m_HomeCountryDialCode = settings.HomeCountryDialCode;
    write.m_InitFlag = settings.InitFlag;
    write.m_FreeMemory = static_cast<LONG>(settings.FreeMemory);
    write.m_ForceToDeleteDatabase = settings.ForceToDeleteDatabase;
    write.m_ForceToDownloadDataInterval = settings.ForceToDownloadDataInterval;
    write.m_Stolen = settings.Stolen;
    write.m_IgnoreDeviceSettingsUpdate = settings.IgnoreDeviceSettingsUpdate;
    write.m_TrackDisplayScale = settings.TrackDisplayScale;
    write.m_Mode = settings.Mode;
    write.m_UserSelectedCountry = settings.UserSelectedCountry;
    write.m_RadarBandFlags = settings.RadarBandFlags;
    write.m_X_Sensitivity = settings.X_Sensitivity;
    write.m_Ku_Sensitivity = settings.Ku_Sensitivity;
    write.m_K_Sensitivity = settings.K_Sensitivity;
    write.m_Ka_Sensitivity = settings.Ka_Sensitivity;
    write.m_RadarGeneralFlags = settings.RadarGeneralFlags;
    write.m_StealthSpeed = settings.StealthSpeed;
    write.m_RadarMuteSpeed = settings.RadarMuteSpeed;
    write.m_DefaultOnlineDisplay = settings.DefaultOnlineDisplay;
    write.m_DefaultOfflineDisplay = settings.DefaultOfflineDisplay;
    write.m_BacklightBrightness = settings.BacklightBrightness;
    write.m_BacklightOnatNightOnly = settings.BacklightOnatNightOnly;
    write.m_TopSpeedLogEnable = settings.TopSpeedLogEnable;
    write.m_TopSpeed = settings.TopSpeed;
    write.m_RadarEnable = settings.RadarEnable;
    write.m_StickySelections = settings.StickySelections;
    write.m_Odometer = settings.Odometer;
    write.m_Firmware = settings.Firmware;
    write.m_PreferredFirmware = settings.PreferredFirmware;
    write.m_ResetOdoTo0 = settings.ResetOdoTo0;
    write.m_VehicleProfile = settings.VehicleProfile;
    // Centimetres, rounded: truncating would store 1.15 m as 114 cm.
    write.m_VehicleHeight = static_cast<int>(std::lround(settings.VehicleHeight * 100.0));
    write.m_TravelManagerFlags = settings.TravelManagerFlags;
    write.m_BussinessTotal = settings.BussinessTotal;
    write.m_CommuntingTotal = settings.CommuntingTotal;
    write.m_PrivateTotal = settings.PrivateTotal;
    write.m_FirstName = FirstCharacters(settings.FirstName, 19);
    write.m_Surname = FirstCharacters(settings.Surname, 19);
    write.m_Address = FirstCharacters(settings.Address, 99);
    write.m_Postcode = FirstCharacters(settings.Postcode, 9);
    write.m_DayPhone = FirstCharacters(settings.DayPhone, 14);
    write.m_EvePhone = FirstCharacters(settings.EvePhone, 14);
    write.m_MobPhone = FirstCharacters(settings.MobPhone, 14);
    write.m_Email = FirstCharacters(settings.Email, 39);
    write.m_SndAddr.assign(settings.SndAddr.begin(), settings.SndAddr.end());
    write.m_SoundFlags = settings.SoundFlags;
    write.m_SoundType = settings.SoundType;
    write.m_WarningSpeed = settings.WarningSpeed;
    write.m_WarningFlag = CharacterText(settings.WarningFlag);
    write.m_AverageSpeed = settings.AverageSpeed;
    write.m_AverageSpeedCount = static_cast<LONG>(settings.AverageSpeedCount);
    write.m_LaserFlags = CharacterText(settings.LaserFlags);
    write.m_LaserStealthSpeed = settings.LaserStealthSpeed;
    write.m_LaserMuteSpeed = settings.LaserMuteSpeed;
    write.m_LaserWarningTime = settings.LaserWarningTime;
    write.m_LaserMuteTime = settings.LaserMuteTime;
    write.m_RadarMuteTime = settings.RadarMuteTime;
    write.m_ChipVersion = settings.ChipVersion;
    write.m_TTFF = settings.TTFF;
    write.m_AverageTTFF = settings.AverageTTFF;
    write.m_TTFFCount = settings.TTFFCount;
    write.m_BacklightColour = settings.BacklightColour;
    write.m_LocationsNum = static_cast<LONG>(settings.LocationsNum);
    write.m_AlarmBacklightColour = settings.AlarmBacklightColour;
    write.m_CarriedByte1 = settings.CarriedByte1;
    write.m_CarriedByte2 = settings.CarriedByte2;
    write.m_VariableSpeedLimitWarningSpeed = settings.VariableSpeedLimitWarningSpeed;
}

// The type code of a location-type slot: slots 0 and 1 hold codes 1 and 2.
LONG TypeCodeOfSlot(std::size_t slot) {
    return static_cast<LONG>(slot <= 1 ? slot + 1 : slot);
}

// A write step run again once when it fails, with "... Retrying" between.
template <class Step> bool WithRetry(std::string& working, Step step) {
    if (step()) {
        return true;
    }
    working += "... Retrying";
    return step() != FALSE;
}

} // namespace

BOOL WriteSettings(OdbcConnection& database, DWORD serialNumber, const TorvaIISettings& settings,
                   std::string& errorText) {
    return WriteStep("\nCouldn't write settings - ", "\nCouldn't write settings - Unexpected error",
                     errorText, [&] {
                         CCallWriteTorvaIISettings write(&database);
                         FillWrite(write, serialNumber, settings);
                         write.Execute();
                     });
}

BOOL ResetFlags(OdbcConnection& database, DWORD serialNumber, std::string& errorText) {
    return WriteStep("\nCouldn't reset flags - Unexpected error", "\nCouldn't reset flags - Unexpected error",
                     errorText, [&] {
                         CCallSetFlagsToZero reset(&database);
                         reset.m_SerialNumber = SerialText(serialNumber);
                         reset.Execute();
                     });
}

BOOL SetDb2Download(OdbcConnection& database, DWORD serialNumber, const TorvaIISettings& settings,
                    std::string& errorText) {
    return WriteStep("\nCouldn't set Db2Download - ", "\nCouldn't set Db2Download - Unexpected error",
                     errorText, [&] {
                         const std::string serial = SerialText(serialNumber);
                         for (std::size_t code = 0; code < settings.CountryFlags.size(); ++code) {
                             const BYTE entry = settings.CountryFlags[code];
                             if ((entry & kCountryChosen) != 0) {
                                 CCallUpdateDb2Download update(&database);
                                 update.m_SerialNumber = serial;
                                 update.m_CountryCode = static_cast<LONG>(code);
                                 update.m_Date = 0;
                                 update.m_DownloadMaps = entry & kCountryMaps;
                                 update.Execute();
                             } else {
                                 CCallDeleteFromDb2Download remove(&database);
                                 remove.m_SerialNumber = serial;
                                 remove.m_CountryCode = static_cast<LONG>(code);
                                 remove.Execute();
                             }
                         }
                     });
}

BOOL SetLocationTypes2Download(OdbcConnection& database, DWORD serialNumber, const TorvaIISettings& settings,
                               std::string& errorText) {
    return WriteStep("\nCouldn't set LocationTypes2Download - ",
                     "\nCouldn't set LocationTypes2Download - Unexpected error", errorText, [&] {
                         const std::string serial = SerialText(serialNumber);
                         const std::vector<BYTE>& slots = settings.LocationTypeFlags;
                         // The last ten slots are never sent, nor the slot of no type.
                         for (std::size_t slot = 0; slot + kUnsentTrailingSlots < slots.size(); ++slot) {
                             if (slot == kNoTypeSlot) {
                                 continue;
                             }
                             if ((slots[slot] & kTypeChosen) != 0) {
                                 CCallUpdateLocationTypes2Download update(&database);
                                 update.m_SerialNumber = serial;
                                 update.m_TypeCode = TypeCodeOfSlot(slot);
                                 update.m_bWarn = (slots[slot] & kTypeWarns) != 0 ? 1 : 0;
                                 update.Execute();
                             } else {
                                 CCallDeleteFromLocationTypes2Download remove(&database);
                                 remove.m_SerialNumber = serial;
                                 remove.m_TypeCode = TypeCodeOfSlot(slot);
                                 remove.Execute();
                             }
                         }
                     });
}

BOOL WriteAllSettings(OdbcConnection& database, DWORD serialNumber, const TorvaIISettings& settings,
                      std::string& errorText) {
    std::string working;
    const auto fail = [&] {
        errorText += working;
        return FALSE;
    };
    if (!WithRetry(working, [&] { return WriteSettings(database, serialNumber, settings, working); })) {
        return fail();
    }
    working.clear();
    if (settings.Flags == 0) {
        working += "... Retrying";
        if (!ResetFlags(database, serialNumber, working) && !ResetFlags(database, serialNumber, working)) {
            return fail();
        }
    }
    working.clear();
    if (!WithRetry(working, [&] { return SetDb2Download(database, serialNumber, settings, working); })) {
        return fail();
    }
    if (!WithRetry(working,
                   [&] { return SetLocationTypes2Download(database, serialNumber, settings, working); })) {
        return fail();
    }
    return TRUE;
}
