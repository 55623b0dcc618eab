/*
 * Call objects that create and update a unit's settings. A caller constructs one on a connection,
 * fills its members, calls Execute and can then read m_RETURN_VALUE.
 */
#pragma once
// The settings rows of first-generation units (device type 5).

#include "database/FirstGenerationSettingsMembers.h"
#include "database/ServerProcedure.h"

class CCallCreateNewDeviceIdAndSettings : public ServerProcedure<CCallCreateNewDeviceIdAndSettings>,
                                          public FirstGenerationSettingsMembers {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallCreateNewDeviceIdAndSettings>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
};

class CCallUpdateDeviceSettings : public ServerProcedure<CCallUpdateDeviceSettings>,
                                  public FirstGenerationRowMembers {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallUpdateDeviceSettings>& Table();

    // Starts at -1 so that it cannot pass for the 0 that WriteDeviceSettingsRow takes as success.
    LONG m_RETURN_VALUE = -1;
    // The key of the row to update, taken from an earlier read.
    LONG m_ID_Setting = 0;
};
