#include "database/GetTorvaIISettings.h"

using namespace recordset_fields;

const ProcedureTable<CCallGetTorvaIISettings>& CCallGetTorvaIISettings::Table() {
    using R = CCallGetTorvaIISettings;
    static const ProcedureTable<R> table{
        "CCallGetTorvaIISettings",
        "{? = CALL GetTorvaIISettings (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Date("[@DatabaseVersion]", &R::m_DatabaseVersion, In),
            Date("[@LastUpdate]", &R::m_LastUpdate, In),
            Long("[@ID_Country]", &R::m_ID_Country, InOut),
            Int("[@ProtocolTimeout]", &R::m_ProtocolTimeout, InOut),
            Text("[@Flags]", &R::m_Flags, 2, InOut),
            Single("[@WarningRange]", &R::m_WarningRange, InOut),
            Int("[@HeadingSensitive]", &R::m_HeadingSensitive, InOut),
            Int("[@Volume]", &R::m_Volume, InOut),
            Int("[@FirstBeep]", &R::m_FirstBeep, InOut),
            Int("[@Units]", &R::m_Units, InOut),
            Int("[@SpeedSensitive]", &R::m_SpeedSensitive, InOut),
            Int("[@AudioWarningStart]", &R::m_AudioWarningStart, InOut),
            Int("[@AutoRange]", &R::m_AutoRange, InOut),
            Int("[@MuteOnTouch]", &R::m_MuteOnTouch, InOut),
            Int("[@ContrastAdjust]", &R::m_ContrastAdjust, InOut),
            Int("[@ShowDebugInfo]", &R::m_ShowDebugInfo, InOut),
            Int("[@DayLightSaving]", &R::m_DayLightSaving, InOut),
            Int("[@TimeOffsetFromGMT]", &R::m_TimeOffsetFromGMT, InOut),
            Int("[@TrackInterval]", &R::m_TrackInterval, InOut),
            Int("[@Language]", &R::m_Language, InOut),
            Int("[@SpeedType]", &R::m_SpeedType, InOut),
            Int("[@PositionFormat]", &R::m_PositionFormat, InOut),
            Text("[@DialupNumber]", &R::m_DialupNumber, 33, InOut),
            Text("[@DialUpPrefix]", &R::m_DialUpPrefix, 11, InOut),
            Int("[@UseInternationalDial]", &R::m_UseInternationalDial, InOut),
            Text("[@InternationalDialCode]", &R::m_InternationalDialCode, 7, InOut),
            Text("[@HomeCountryDialCode]", &R::m_HomeCountryDialCode, 7, InOut),
            Int("[@InitFlag]", &R::m_InitFlag, InOut),
            Long("[@FreeMemory]", &R::m_FreeMemory, InOut),
            Int("[@ForceToDeleteDatabase]", &R::m_ForceToDeleteDatabase, InOut),
            Int("[@ForceToDownloadDataInterval]", &R::m_ForceToDownloadDataInterval, InOut),
            Int("[@Stolen]", &R::m_Stolen, InOut),
            Int("[@IgnoreDeviceSettingsUpdate]", &R::m_IgnoreDeviceSettingsUpdate, InOut),
        },
    };
    return table;
}
