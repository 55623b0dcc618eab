/*
 * Describes the GetAccessLevel call as one static table: the return value and the user name are
 * parameters, the level a result column.
 */
#include "database/AccessLevelCall.h"

using namespace recordset_fields;

const ProcedureTable<CCallGetAccessLevel>& CCallGetAccessLevel::Table() {
    using R = CCallGetAccessLevel;
    static const ProcedureTable<R> table{
        "CCallGetAccessLevel",
        "{? = CALL GetAccessLevel (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@UserName]", &R::m_UserName, 255, In),
        },
        {Long("[AccessLevel]", &R::m_AccessLevel)},
    };
    return table;
}
