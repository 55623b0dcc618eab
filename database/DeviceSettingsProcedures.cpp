/*
 * Describes two stored procedure calls as tables that tie each parameter to the member holding its
 * value. Both start with the return value and the parameter that names the unit or its row, then
 * take the same list from FirstGenerationSettingsParameters; the update adds its radar and phone
 * values. The tables hold member pointers, not values, so one table serves all objects of its
 * class.
 */
#include "database/DeviceSettingsProcedures.h"

using namespace recordset_fields;

const ProcedureTable<CCallCreateNewDeviceIdAndSettings>& CCallCreateNewDeviceIdAndSettings::Table() {
    using R = CCallCreateNewDeviceIdAndSettings;
    using Rows = std::vector<Field<R>>;
    // Built on the first call and kept; later calls return the same table.
    static const ProcedureTable<R> table{
        "CCallCreateNewDeviceIdAndSettings",
        "{? = CALL CreateNewDeviceIdAndSettings (",
        joined<R>(Rows{ReturnValue(&R::m_RETURN_VALUE), Text("[@SerialNumber]", &R::m_SerialNumber, 51, In)},
                  FirstGenerationSettingsParameters()),
    };
    return table;
}

const ProcedureTable<CCallUpdateDeviceSettings>& CCallUpdateDeviceSettings::Table() {
    using R = CCallUpdateDeviceSettings;
    using Rows = std::vector<Field<R>>;
    // ReturnValue has to stay the first row, since it answers the ? before CALL. The last list
    // holds the values that the create call does not send.
    static const ProcedureTable<R> table{
        "CCallUpdateDeviceSettings",
        "{? = CALL UpdateDeviceSettings (",
        joined<R>(Rows{ReturnValue(&R::m_RETURN_VALUE), Long("[@ID_Setting]", &R::m_ID_Setting, In)},
                  FirstGenerationSettingsParameters(),
                  Rows{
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
                  }),
    };
    return table;
}
