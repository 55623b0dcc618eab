/*
 * Describes, for each stored procedure class, the call to make and how its parameters map to
 * members of the class. A Table() method returns the name, the opening of an ODBC call and one row
 * per parameter, the first row being the return value that the leading question mark stands for.
 * The caller fills the members bound as In, runs the procedure through the ServerProcedure base
 * and then reads the return value and any member bound as Out. Only one class here adds behaviour
 * of its own, turning a database failure into a notice and a FALSE result.
 */
#include "database/SettingsProcedures.h"

#include "database/DatabaseNotice.h"

using namespace recordset_fields;

const ProcedureTable<CCallResetSettingsToDefault>& CCallResetSettingsToDefault::Table() {
    using R = CCallResetSettingsToDefault;
    // Built once, on the first call, and shared afterwards. That works for every instance because
    // the rows hold pointers to members, not addresses inside one object.
    static const ProcedureTable<R> table{
        "CCallResetSettingsToDefault",
        "{? = CALL ResetSettingsToDefault (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 50, In),
            Long("[@CountryCodeTemplate]", &R::m_CountryCodeTemplate, In),
            Long("[@DeviceType]", &R::m_DeviceType, In),
        },
    };
    return table;
}

const ProcedureTable<CCallSetFlagsToZero>& CCallSetFlagsToZero::Table() {
    using R = CCallSetFlagsToZero;
    static const ProcedureTable<R> table{
        "CCallSetFlagsToZero",
        "{? = CALL SetFlagsToZero (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
        },
    };
    return table;
}

const ProcedureTable<CCallCreateNewTorvaIISettings>& CCallCreateNewTorvaIISettings::Table() {
    using R = CCallCreateNewTorvaIISettings;
    // The procedure called ends in 2, unlike the class name, so searching the database for the
    // class's name alone does not find it.
    static const ProcedureTable<R> table{
        "CCallCreateNewTorvaIISettings",
        "{? = CALL CreateNewTorvaIISettings2 (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Long("[@CountryCodeTemplate]", &R::m_CountryCodeTemplate, In),
            Long("[@DeviceType]", &R::m_DeviceType, In),
        },
    };
    return table;
}

const ProcedureTable<CCallUpdateFirmwareInTorvaIISettings>& CCallUpdateFirmwareInTorvaIISettings::Table() {
    using R = CCallUpdateFirmwareInTorvaIISettings;
    // The PCB serial number and firmware go in and the unit's serial number comes back, so
    // m_SerialNumber is a result here, while in the neighbouring classes it is an input.
    static const ProcedureTable<R> table{
        "CCallUpdateFirmwareInTorvaIISettings",
        "{? = CALL UpdateFirmwareInTorvaIISettings (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@PCBSerialNumber]", &R::m_PCBSerialNumber, 51, In),
            Single("[@Firmware]", &R::m_Firmware, In),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, Out),
        },
    };
    return table;
}

const ProcedureTable<CCallUpdateDbVersion>& CCallUpdateDbVersion::Table() {
    using R = CCallUpdateDbVersion;
    static const ProcedureTable<R> table{
        "CCallUpdateDbVersion",
        "{? = CALL UpdateDbVersion (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Date("[@DatabaseVersion]", &R::m_DatabaseVersion, In),
        },
    };
    return table;
}

const ProcedureTable<CCallUpdateLastAdd>& CCallUpdateLastAdd::Table() {
    using R = CCallUpdateLastAdd;
    // Both inputs are LONG, so the compiler would not notice if the two member pointers were
    // swapped.
    static const ProcedureTable<R> table{
        "CCallUpdateLastAdd",
        "{? = CALL UpdateLastAdd (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Long("[@ID_Device]", &R::m_ID_Device, In),
            Long("[@Address]", &R::m_Address, In),
        },
    };
    return table;
}

const ProcedureTable<CCallSetForceDownLoadFlag>& CCallSetForceDownLoadFlag::Table() {
    using R = CCallSetForceDownLoadFlag;
    static const ProcedureTable<R> table{
        "CCallSetForceDownLoadFlag",
        "{? = CALL SetForceDownLoadFlag (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
        },
    };
    return table;
}

BOOL CCallCreateNewTorvaIISettings::Execute() {
    try {
        // The base is named explicitly because a plain Execute() here would call this method
        // again. Only DbError is caught below; another kind of exception passes on to the caller.
        return ServerProcedure::Execute();
    } catch (const DbError& error) {
        ShowDatabaseNotice(error.m_strError);
        return FALSE;
    }
}
