#pragma once
// The settings rows of first-generation units (device type 5).

#include "database/ServerProcedure.h"

class CCallCreateNewDeviceIdAndSettings : public ServerProcedure<CCallCreateNewDeviceIdAndSettings> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallCreateNewDeviceIdAndSettings>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    LONG m_ID_Country = 0;
    int m_Volume = 0;
    int m_GrnDay = 0;
    int m_RedDay = 0;
    int m_AmberDay = 0;
    int m_GrnNight = 0;
    int m_RedNight = 0;
    int m_AmberNight = 0;
    int m_Dawn = 0;
    int m_Dusk = 0;
    int m_TestProg = 0;
    int m_CountDown = 0;
    int m_Sats = 0;
    int m_Packet = 0;
    int m_Range = 0;
    int m_SpeedSensitive = 0;
    int m_TopSpeed = 0;
    int m_Use9 = 0;
    int m_Stolen = 0;
    int m_NextUser = 0;
    int m_UserMax = 0;
    int m_DateStamp = 0;
    int m_PacketSize = 0;
    std::time_t m_LastUpdate = 0;
    std::string m_UpdatedBy;
    std::string m_UpdatePurpose;
    LONG m_UpdateCounter = 0;
    int m_Euro = 0;
};

class CCallUpdateDeviceSettings : public ServerProcedure<CCallUpdateDeviceSettings> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallUpdateDeviceSettings>& Table();

    LONG m_RETURN_VALUE = -1;
    LONG m_ID_Setting = 0;
    LONG m_ID_Country = 0;
    int m_Volume = 0;
    int m_GrnDay = 0;
    int m_RedDay = 0;
    int m_AmberDay = 0;
    int m_GrnNight = 0;
    int m_RedNight = 0;
    int m_AmberNight = 0;
    int m_Dawn = 0;
    int m_Dusk = 0;
    int m_TestProg = 0;
    int m_CountDown = 0;
    int m_Sats = 0;
    int m_Packet = 0;
    int m_Range = 0;
    int m_SpeedSensitive = 0;
    int m_TopSpeed = 0;
    int m_Use9 = 0;
    int m_Stolen = 0;
    int m_NextUser = 0;
    int m_UserMax = 0;
    int m_DateStamp = 0;
    int m_PacketSize = 0;
    std::time_t m_LastUpdate = 0;
    std::string m_UpdatedBy;
    std::string m_UpdatePurpose;
    LONG m_UpdateCounter = 0;
    int m_Euro = 0;
    int m_RadarMuteSpeed = 0;
    int m_StealthSpeed = 0;
    int m_X_Threshold = 0;
    int m_K_Threshold = 0;
    int m_Ka_Threshold = 0;
    int m_X_Band = 0;
    int m_X_BandSound = 0;
    int m_K_Band = 0;
    int m_K_BandSound = 0;
    int m_Ka_Band = 0;
    int m_Ka_BandSound = 0;
    int m_Firmware = 0;
    std::string m_PhoneA;
    std::string m_PhoneB;
};
