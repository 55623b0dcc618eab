#pragma once
// ReadTorvaIISettings2: one unit's settings row, every parameter but the
// serial number an output. Its return value starts at 0, not -1.

#include "database/ServerProcedure.h"
#include "database/SettingsProcedureMembers.h"

class CCallReadTorvaIISettings : public ServerProcedure<CCallReadTorvaIISettings>, public SettingsRowMembers {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallReadTorvaIISettings>& Table();

    LONG m_RETURN_VALUE = 0;
};
