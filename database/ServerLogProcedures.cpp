/*
 * Builds the parameter tables from which ServerProcedure takes each call's text, its parameter
 * count and its bindings. The rows hold member pointers rather than values, so one table serves
 * every object of its class and the values are picked up from the object when it is executed. The
 * call text carries only "?" markers, so a row belongs to a procedure parameter by its position,
 * not by its bracketed name. The return value has to stay first, because CallText counts its
 * markers from the second row on.
 */
#include "database/ServerLogProcedures.h"

using namespace recordset_fields;

namespace {

// "[@Success]" to "[@ClearUserDb]": the session's counts and the steps it ran.
const std::vector<Field<ServerStatusMembers>>& SessionCountParameters() {
    using R = ServerStatusMembers;
    // The rows point into the shared base struct, so joined can append them to the table of either
    // status class. They come last in both; a row added or moved here shifts the markers of both
    // procedures.
    static const std::vector<Field<R>> rows{
        Long("[@Success]", &R::m_Success, In),
        Long("[@Warning]", &R::m_Warning, In),
        Long("[@Fail]", &R::m_Fail, In),
        Long("[@UserLocations]", &R::m_UserLocations, In),
        Int("[@WriteSettings]", &R::m_WriteSettings, In),
        Int("[@WriteMasterDb]", &R::m_WriteMasterDb, In),
        Int("[@WriteDD]", &R::m_WriteDD, In),
        Int("[@ReadUserDb]", &R::m_ReadUserDb, In),
        Int("[@ReadSettings]", &R::m_ReadSettings, In),
        Int("[@ReadSerialNo]", &R::m_ReadSerialNo, In),
        Int("[@ClearUserDb]", &R::m_ClearUserDb, In),
    };
    return rows;
}

} // namespace

// Six rows of its own and eleven shared ones make 17 parameters: the return value, which the
// opening text already marks, and 16 markers between the parentheses.
const ProcedureTable<CCallUpdateModemStatus>& CCallUpdateModemStatus::Table() {
    using R = CCallUpdateModemStatus;
    using Rows = std::vector<Field<R>>;
    static const ProcedureTable<R> table{
        "CCallUpdateModemStatus",
        "{? = CALL UpdateModemStatus (",
        joined<R>(
            Rows{
                ReturnValue(&R::m_RETURN_VALUE),
                Text("[@ServerName]", &R::m_ServerName, 50, In),
                Text("[@Port]", &R::m_Port, 5, In),
                Text("[@Message]", &R::m_Message, 8000, In),
                Text("[@Status]", &R::m_Status, 255, In),
                Text("[@CurrentSerialNumber]", &R::m_CurrentSerialNumber, 50, In),
            },
            SessionCountParameters()),
    };
    return table;
}

// The texts it shares with the modem table are bound one longer here (51 for 50, 8001 for 8000,
// 256 for 255), so the two lists cannot be merged without changing a binding.
const ProcedureTable<CCallInsertInetStatus>& CCallInsertInetStatus::Table() {
    using R = CCallInsertInetStatus;
    using Rows = std::vector<Field<R>>;
    static const ProcedureTable<R> table{
        "CCallInsertInetStatus",
        "{? = CALL InsertInetStatus (",
        joined<R>(
            Rows{
                ReturnValue(&R::m_RETURN_VALUE),
                Text("[@ServerName]", &R::m_ServerName, 51, In),
                Text("[@IP]", &R::m_IP, 17, In),
                Text("[@Message]", &R::m_Message, 8001, In),
                Text("[@Status]", &R::m_Status, 256, In),
                Text("[@CurrentSerialNumber]", &R::m_CurrentSerialNumber, 51, In),
            },
            SessionCountParameters()),
    };
    return table;
}

// One row follows the return value, so the call reads "{? = CALL DeleteFromInetStatusByComputer
// (?)}".
const ProcedureTable<CCallDeleteFromInetStatusByComputer>& CCallDeleteFromInetStatusByComputer::Table() {
    using R = CCallDeleteFromInetStatusByComputer;
    static const ProcedureTable<R> table{
        "CCallDeleteFromInetStatusByComputer",
        "{? = CALL DeleteFromInetStatusByComputer (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@ServerName]", &R::m_ServerName, 50, In),
        },
    };
    return table;
}

// The return value gets a name of its own here, which leaves the call text as it would be:
// CallText counts rows and never reads their names.
const ProcedureTable<CCallInsertIntoRasLog>& CCallInsertIntoRasLog::Table() {
    using R = CCallInsertIntoRasLog;
    static const ProcedureTable<R> table{
        "CCallInsertIntoRasLog",
        "{? = CALL InsertIntoRasLog (",
        {
            ReturnValue(&R::m_RETURN_VALUE, "[RETURN_VALUE]"),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Date("[@DateTimeStamp]", &R::m_DateTimeStamp, In),
            Text("[@Message]", &R::m_Message, 8001, In),
            Int("[@ComPort]", &R::m_ComPort, In),
        },
    };
    return table;
}

// The first three arguments are those of InsertIntoRasLog in the same order; the fourth is a text
// in place of the port's integer.
const ProcedureTable<CCallInsertIntoIpLog>& CCallInsertIntoIpLog::Table() {
    using R = CCallInsertIntoIpLog;
    static const ProcedureTable<R> table{
        "CCallInsertIntoIpLog",
        "{? = CALL InsertIntoIpLog (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 50, In),
            Date("[@DateTimeStamp]", &R::m_DateTimeStamp, In),
            Text("[@Message]", &R::m_Message, 8000, In),
            Text("[@IP]", &R::m_IP, 16, In),
        },
    };
    return table;
}
