#pragma once
// WriteTorvaIISettings2: one unit's settings row, every parameter an input.

#include "database/ServerProcedure.h"
#include "database/SettingsProcedureMembers.h"

class CCallWriteTorvaIISettings : public ServerProcedure<CCallWriteTorvaIISettings>,
                                  public SettingsRowMembers {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallWriteTorvaIISettings>& Table();

    LONG m_RETURN_VALUE = -1;
};
