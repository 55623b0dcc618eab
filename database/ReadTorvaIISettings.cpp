/*
 * Builds the call table for ReadTorvaIISettings2, with the return value placed first to match the
 * leading "?" of the call text and the shared read parameters after it.
 */
#include "database/ReadTorvaIISettings.h"

#include "database/SettingsRowExchange.h"

using namespace recordset_fields;

const ProcedureTable<CCallReadTorvaIISettings>& CCallReadTorvaIISettings::Table() {
    using R = CCallReadTorvaIISettings;
    static const ProcedureTable<R> table{
        "CCallReadTorvaIISettings",
        "{? = CALL ReadTorvaIISettings2 (",
        joined<R>(std::vector<Field<R>>{ReturnValue(&R::m_RETURN_VALUE)}, ReadCallParameters()),
    };
    return table;
}
