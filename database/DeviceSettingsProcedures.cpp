#include "database/DeviceSettingsProcedures.h"

using namespace recordset_fields;

const ProcedureTable<CCallCreateNewDeviceIdAndSettings>& CCallCreateNewDeviceIdAndSettings::Table() {
    using R = CCallCreateNewDeviceIdAndSettings;
    static const ProcedureTable<R> table{
        "CCallCreateNewDeviceIdAndSettings",
        "{? = CALL CreateNewDeviceIdAndSettings (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Long("[@ID_Country]", &R::m_ID_Country, In),
            Int("[@Volume]", &R::m_Volume, In),
            Int("[@GrnDay]", &R::m_GrnDay, In),
            Int("[@RedDay]", &R::m_RedDay, In),
            Int("[@AmberDay]", &R::m_AmberDay, In),
            Int("[@GrnNight]", &R::m_GrnNight, In),
            Int("[@RedNight]", &R::m_RedNight, In),
            Int("[@AmberNight]", &R::m_AmberNight, In),
            Int("[@Dawn]", &R::m_Dawn, In),
            Int("[@Dusk]", &R::m_Dusk, In),
            Int("[@TestProg]", &R::m_TestProg, In),
            Int("[@CountDown]", &R::m_CountDown, In),
            Int("[@Sats]", &R::m_Sats, In),
            Int("[@Packet]", &R::m_Packet, In),
            Int("[@Range]", &R::m_Range, In),
            Int("[@SpeedSensitive]", &R::m_SpeedSensitive, In),
            Int("[@TopSpeed]", &R::m_TopSpeed, In),
            Int("[@Use9]", &R::m_Use9, In),
            Int("[@Stolen]", &R::m_Stolen, In),
            Int("[@NextUser]", &R::m_NextUser, In),
            Int("[@UserMax]", &R::m_UserMax, In),
            Int("[@DateStamp]", &R::m_DateStamp, In),
            Int("[@PacketSize]", &R::m_PacketSize, In),
            Date("[@LastUpdate]", &R::m_LastUpdate, In),
            Text("[@UpdatedBy]", &R::m_UpdatedBy, 51, In),
            Text("[@UpdatePurpose]", &R::m_UpdatePurpose, 51, In),
            Long("[@UpdateCounter]", &R::m_UpdateCounter, In),
            Int("[@Euro]", &R::m_Euro, In),
        },
    };
    return table;
}

const ProcedureTable<CCallUpdateDeviceSettings>& CCallUpdateDeviceSettings::Table() {
    using R = CCallUpdateDeviceSettings;
    static const ProcedureTable<R> table{
        "CCallUpdateDeviceSettings",
        "{? = CALL UpdateDeviceSettings (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Long("[@ID_Setting]", &R::m_ID_Setting, In),
            Long("[@ID_Country]", &R::m_ID_Country, In),
            Int("[@Volume]", &R::m_Volume, In),
            Int("[@GrnDay]", &R::m_GrnDay, In),
            Int("[@RedDay]", &R::m_RedDay, In),
            Int("[@AmberDay]", &R::m_AmberDay, In),
            Int("[@GrnNight]", &R::m_GrnNight, In),
            Int("[@RedNight]", &R::m_RedNight, In),
            Int("[@AmberNight]", &R::m_AmberNight, In),
            Int("[@Dawn]", &R::m_Dawn, In),
            Int("[@Dusk]", &R::m_Dusk, In),
            Int("[@TestProg]", &R::m_TestProg, In),
            Int("[@CountDown]", &R::m_CountDown, In),
            Int("[@Sats]", &R::m_Sats, In),
            Int("[@Packet]", &R::m_Packet, In),
            Int("[@Range]", &R::m_Range, In),
            Int("[@SpeedSensitive]", &R::m_SpeedSensitive, In),
            Int("[@TopSpeed]", &R::m_TopSpeed, In),
            Int("[@Use9]", &R::m_Use9, In),
            Int("[@Stolen]", &R::m_Stolen, In),
            Int("[@NextUser]", &R::m_NextUser, In),
            Int("[@UserMax]", &R::m_UserMax, In),
            Int("[@DateStamp]", &R::m_DateStamp, In),
            Int("[@PacketSize]", &R::m_PacketSize, In),
            Date("[@LastUpdate]", &R::m_LastUpdate, In),
            Text("[@UpdatedBy]", &R::m_UpdatedBy, 51, In),
            Text("[@UpdatePurpose]", &R::m_UpdatePurpose, 51, In),
            Long("[@UpdateCounter]", &R::m_UpdateCounter, In),
            Int("[@Euro]", &R::m_Euro, In),
            Int("[@RadarMuteSpeed]", &R::m_RadarMuteSpeed, In),
            Int("[@StealthSpeed]", &R::m_StealthSpeed, In),
            Int("[@X_Threshold]", &R::m_X_Threshold, In),
            Int("[@K_Threshold]", &R::m_K_Threshold, In),
            Int("[@Ka_Threshold]", &R::m_Ka_Threshold, In),
            Int("[@X_Band]", &R::m_X_Band, In),
            Int("[@X_BandSound]", &R::m_X_BandSound, In),
            Int("[@K_Band]", &R::m_K_Band, In),
            Int("[@K_BandSound]", &R::m_K_BandSound, In),
            Int("[@Ka_Band]", &R::m_Ka_Band, In),
            Int("[@Ka_BandSound]", &R::m_Ka_BandSound, In),
            Int("[@Firmware]", &R::m_Firmware, In),
            Text("[@PhoneA]", &R::m_PhoneA, 51, In),
            Text("[@PhoneB]", &R::m_PhoneB, 51, In),
        },
    };
    return table;
}
