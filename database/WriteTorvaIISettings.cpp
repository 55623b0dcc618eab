/*
 * Builds the table for the settings row write by putting the return value, whose marker comes
 * first, ahead of the parameters from WriteCallParameters.
 */
#include "database/WriteTorvaIISettings.h"

#include "database/SettingsRowExchange.h"

using namespace recordset_fields;

const ProcedureTable<CCallWriteTorvaIISettings>& CCallWriteTorvaIISettings::Table() {
    using R = CCallWriteTorvaIISettings;
    static const ProcedureTable<R> table{
        "CCallWriteTorvaIISettings",
        "{? = CALL WriteTorvaIISettings2 ( ",
        joined<R>(std::vector<Field<R>>{ReturnValue(&R::m_RETURN_VALUE)}, WriteCallParameters()),
    };
    return table;
}
