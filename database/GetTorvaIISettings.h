#pragma once
// GetTorvaIISettings: three inputs, then the settings as input-output
// parameters. No part of the suite calls it.

#include "database/ServerProcedure.h"

class CCallGetTorvaIISettings : public ServerProcedure<CCallGetTorvaIISettings> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallGetTorvaIISettings>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    std::time_t m_DatabaseVersion = 0;
    std::time_t m_LastUpdate = 0;
    LONG m_ID_Country = 0;
    int m_ProtocolTimeout = 0;
    std::string m_Flags;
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
