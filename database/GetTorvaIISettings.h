#pragma once
// GetTorvaIISettings: three inputs, then the settings as input-output
// parameters. No part of the suite calls it.

#include "database/ServerProcedure.h"
#include "database/SettingsProcedureMembers.h"

class CCallGetTorvaIISettings : public ServerProcedure<CCallGetTorvaIISettings>,
                                public SettingsGeneralMembers {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallGetTorvaIISettings>& Table();

    LONG m_RETURN_VALUE = -1;
    std::time_t m_LastUpdate = 0;
    LONG m_ID_Country = 0;
    std::string m_Flags; // a plain text of at most one character here
};
