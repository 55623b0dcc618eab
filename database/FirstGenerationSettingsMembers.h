#pragma once
// The members that bind the settings of first-generation units (device type
// 5), which the settings procedures and the settings query share, and the
// run of parameters the two procedures bind them with.

#include "database/FieldTable.h"
#include "platform/WinTypes.h"

#include <ctime>
#include <string>
#include <vector>

// The country to the euro flag: what creating a unit's settings row takes.
struct FirstGenerationSettingsMembers {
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

// The radar settings, firmware and telephone numbers that follow in a whole row.
struct FirstGenerationRowMembers : FirstGenerationSettingsMembers {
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

// "[@ID_Country]" to "[@Euro]", all inputs.
[[nodiscard]] const std::vector<recordset_fields::Field<FirstGenerationSettingsMembers>>&
FirstGenerationSettingsParameters();
