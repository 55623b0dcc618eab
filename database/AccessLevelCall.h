#pragma once
// The settings program's access level: the procedure brings back the
// user's level as a result row beside its return value.

#include "database/ServerProcedure.h"

class CCallGetAccessLevel : public ServerProcedure<CCallGetAccessLevel> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallGetAccessLevel>& Table();

    LONG m_AccessLevel = 0;
    LONG m_RETURN_VALUE = 0;
    std::string m_UserName;
};
