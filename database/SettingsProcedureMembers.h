/*
 * Plain storage for the values that cross between the program and the stored procedures for a
 * unit's settings; nothing here runs SQL. Binding rows elsewhere point at these members, so a
 * member's type has to suit the kind of row that binds it. The second struct inherits the first,
 * which keeps the shared settings declared once and still reachable as members of the larger row.
 * Numbers start at zero and texts empty, so a value that no procedure has set reads as that
 * default.
 */
#pragma once
// The members that bind the parameters the settings procedures share; the
// rows that bind them are in SettingsRowFields.h (GetTorvaIISettings adds a
// few of its own).

#include "platform/WinTypes.h"
#include "platform/odbc/BoundField.h"

#include <ctime>
#include <string>
#include <vector>

// The unit and the general settings, which all three settings procedures exchange.
struct SettingsGeneralMembers {
    // The serial number travels as decimal text, not as a number: the settings read formats a
    // DWORD with %u, so 0x4D000005 goes out as 1291845637.
    std::string m_SerialNumber;
    // As a time_t on this platform, the default 0 is a real moment, the start of 1970, so an unset
    // version looks like a very old one.
    std::time_t m_DatabaseVersion = 0;
    int m_ProtocolTimeout = 0;
    float m_WarningRange = 0;
    int m_HeadingSensitive = 0;
    int m_Volume = 0;
    int m_FirstBeep = 0;
    int m_Units = 0;
    int m_SpeedSensitive = 0;
    int m_AudioWarningStart = 0;
    int m_AutoRange = 0;
    int m_MuteOnTouch = 0;
    int m_ContrastAdjust = 0;
    int m_ShowDebugInfo = 0;
    int m_DayLightSaving = 0;
    int m_TimeOffsetFromGMT = 0;
    int m_TrackInterval = 0;
    int m_Language = 0;
    int m_SpeedType = 0;
    int m_PositionFormat = 0;
    std::string m_DialupNumber;
    std::string m_DialUpPrefix;
    int m_UseInternationalDial = 0;
    std::string m_InternationalDialCode;
    std::string m_HomeCountryDialCode;
    int m_InitFlag = 0;
    LONG m_FreeMemory = 0;
    int m_ForceToDeleteDatabase = 0;
    int m_ForceToDownloadDataInterval = 0;
    int m_Stolen = 0;
    int m_IgnoreDeviceSettingsUpdate = 0;
};

// Every further member of a unit's settings row: the read's and the write's.
struct SettingsRowMembers : SettingsGeneralMembers {
    // Outputs of the read only: the write has no parameter for them.
    LONG m_ID_TorvaIISetting = 0;
    // The settings read uses the row's device id as the key for the download selections and the
    // radar bands.
    LONG m_ID_Device = 0;
    // Key for looking up the home country; it is the country's row id, which is distinct from its
    // code.
    LONG m_ID_Country = 0;
    std::time_t m_LastUpdate = 0;
    std::string m_PcbSerialNumber;

    LONG m_CountryCode = 0;
    platform::odbc::CharBuffer m_Flags{};
    // A float holds about seven significant digits and stores a value such as 1.1 only
    // approximately, so an exact comparison with a decimal constant can fail.
    float m_Firmware = 0;
    int m_TrackDisplayScale = 0;
    int m_Mode = 0;
    int m_UserSelectedCountry = 0;
    std::vector<BYTE> m_RadarBandFlags;
    int m_X_Sensitivity = 0;
    int m_Ku_Sensitivity = 0;
    int m_K_Sensitivity = 0;
    int m_Ka_Sensitivity = 0;
    int m_RadarGeneralFlags = 0;
    int m_StealthSpeed = 0;
    int m_RadarMuteSpeed = 0;
    int m_DefaultOnlineDisplay = 0;
    int m_DefaultOfflineDisplay = 0;
    int m_BacklightBrightness = 0;
    int m_BacklightOnatNightOnly = 0;
    int m_TopSpeedLogEnable = 0;
    float m_TopSpeed = 0;
    int m_RadarEnable = 0;
    int m_StickySelections = 0;
    float m_Odometer = 0;
    float m_PreferredFirmware = 0;
    int m_ResetOdoTo0 = 0;
    int m_VehicleProfile = 0;
    int m_VehicleHeight = 0;
    int m_TravelManagerFlags = 0;
    float m_BussinessTotal = 0;
    float m_CommuntingTotal = 0;
    float m_PrivateTotal = 0;
    std::string m_FirstName;
    std::string m_Surname;
    std::string m_Address;
    std::string m_Postcode;
    std::string m_DayPhone;
    std::string m_EvePhone;
    std::string m_MobPhone;
    std::string m_Email;
    std::vector<BYTE> m_SndAddr;
    int m_SoundFlags = 0;
    int m_SoundType = 0;
    LONG m_WarningSpeed = 0;
    std::string m_WarningFlag;
    LONG m_AverageSpeed = 0;
    LONG m_AverageSpeedCount = 0;
    std::string m_LaserFlags;
    LONG m_LaserStealthSpeed = 0;
    LONG m_LaserMuteSpeed = 0;
    LONG m_LaserWarningTime = 0;
    LONG m_LaserMuteTime = 0;
    LONG m_RadarMuteTime = 0;
    LONG m_ChipVersion = 0;
    LONG m_TTFF = 0;
    LONG m_AverageTTFF = 0;
    LONG m_TTFFCount = 0;
    LONG m_BacklightColour = 0;
    LONG m_LocationsNum = 0;
    LONG m_AlarmBacklightColour = 0;
    BYTE m_CarriedByte1 = 0;
    BYTE m_CarriedByte2 = 0;
    // A BYTE holds 0 to 255; assigning 300 would keep only the low eight bits, 44.
    BYTE m_VariableSpeedLimitWarningSpeed = 0;
};
