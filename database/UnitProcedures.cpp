/*
 * Describes each stored procedure call over a unit's identity as a table: a name, the opening of
 * an ODBC call escape, and fields that tie a parameter to a member of the class. Each Table method
 * builds its table once, on first use, and hands out the same one afterwards. The tables hold
 * member pointers, not values, so one table serves every object of its class. The return value
 * leads each list because its marker stands before CALL.
 */
#include "database/UnitProcedures.h"

using namespace recordset_fields;

// The call text ends at the open parenthesis, so the parameter markers have to be added by the
// code that uses the table.
const ProcedureTable<CCallIsValidSerialNumber>& CCallIsValidSerialNumber::Table() {
    using R = CCallIsValidSerialNumber;
    static const ProcedureTable<R> table{
        "CCallIsValidSerialNumber",
        "{? = CALL IsValidSerialNumber(",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
        },
    };
    return table;
}

// Both numbers and the country code template are inputs; nothing but the return value comes back.
const ProcedureTable<CCallSerializeUnit>& CCallSerializeUnit::Table() {
    using R = CCallSerializeUnit;
    static const ProcedureTable<R> table{
        "CCallSerializeUnit",
        "{? = CALL SerializeUnit (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Text("[@PCBSerialNumber]", &R::m_PCBSerialNumber, 51, In),
            Long("[@CountryCodeTemplate]", &R::m_CountryCodeTemplate, In),
        },
    };
    return table;
}

// The note is declared with size 8000, against 50 for the serial number, and both are inputs only.
const ProcedureTable<CCallUpdateNoteInSNCU>& CCallUpdateNoteInSNCU::Table() {
    using R = CCallUpdateNoteInSNCU;
    static const ProcedureTable<R> table{
        "CCallUpdateNoteInSNCU",
        "{? = CALL UpdateNoteInSNCU (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 50, In),
            Text("[@Note]", &R::m_Note, 8000, In),
        },
    };
    return table;
}

// Has the same two text inputs as DoesDuplicatePCBExists; only the names in the table tell the two
// calls apart.
const ProcedureTable<CCallUpdatePCBSerialNumber>& CCallUpdatePCBSerialNumber::Table() {
    using R = CCallUpdatePCBSerialNumber;
    static const ProcedureTable<R> table{
        "CCallUpdatePCBSerialNumber",
        "{? = CALL UpdatePCBSerialNumber (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Text("[@PCBSerialNumber]", &R::m_PCBSerialNumber, 51, In),
        },
    };
    return table;
}

// Declares the serial number with size 50, where IsValidSerialNumber has 51; the size is set per
// procedure, so check it before copying a field line.
const ProcedureTable<CCallDoesSerialNumberExist>& CCallDoesSerialNumberExist::Table() {
    using R = CCallDoesSerialNumberExist;
    static const ProcedureTable<R> table{
        "CCallDoesSerialNumberExist",
        "{? = CALL DoesSerialNumberExist (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 50, In),
        },
    };
    return table;
}

// In spite of the name, the serial number is the input here and the board number is InOut: set
// m_SerialNumber before the call, and expect that m_PCBSerialNumber may be overwritten by it.
const ProcedureTable<CCallLookUpSerialNumberFromPCBSerialNumber>&
CCallLookUpSerialNumberFromPCBSerialNumber::Table() {
    using R = CCallLookUpSerialNumberFromPCBSerialNumber;
    static const ProcedureTable<R> table{
        "CCallLookUpSerialNumberFromPCBSerialNumber",
        "{? = CALL LookUpSerialNumberFromPCBSerialNumber (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 50, In),
            Text("[@PCBSerialNumber]", &R::m_PCBSerialNumber, 50, InOut),
        },
    };
    return table;
}

const ProcedureTable<CCallDoesDuplicatePCBExists>& CCallDoesDuplicatePCBExists::Table() {
    using R = CCallDoesDuplicatePCBExists;
    static const ProcedureTable<R> table{
        "CCallDoesDuplicatePCBExists",
        "{? = CALL DoesDuplicatePCBExists (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Text("[@PCBSerialNumber]", &R::m_PCBSerialNumber, 51, In),
        },
    };
    return table;
}

// Takes no unit serial number, so the board number is all the procedure is given to select by.
const ProcedureTable<CCallSetPCBsToNULL>& CCallSetPCBsToNULL::Table() {
    using R = CCallSetPCBsToNULL;
    static const ProcedureTable<R> table{
        "CCallSetPCBsToNULL",
        "{? = CALL SetPCBsToNULL (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@PCBSerialNumber]", &R::m_PCBSerialNumber, 51, In),
        },
    };
    return table;
}

// Twenty fields in all: the return value, the serial number, device type, user name and message,
// then fifteen test results passed as LONG. They follow the order of the members in the class,
// which makes a missing one easy to spot. The small t in ContrastInteractivetest is in both the
// parameter name and the member.
const ProcedureTable<CCallInsertManufacturing>& CCallInsertManufacturing::Table() {
    using R = CCallInsertManufacturing;
    static const ProcedureTable<R> table{
        "CCallInsertManufacturing",
        "{? = CALL InsertManufacturing (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 50, In),
            Long("[@DeviceType]", &R::m_DeviceType, In),
            Text("[@UserName]", &R::m_UserName, 50, In),
            Text("[@Message]", &R::m_Message, 8000, In),
            Long("[@FlashTest]", &R::m_FlashTest, In),
            Long("[@RAMTest]", &R::m_RAMTest, In),
            Long("[@BatteryBackedRAMTest]", &R::m_BatteryBackedRAMTest, In),
            Long("[@TouchChipTest]", &R::m_TouchChipTest, In),
            Long("[@SoundChipTest]", &R::m_SoundChipTest, In),
            Long("[@TouchScreenInteractiveTest]", &R::m_TouchScreenInteractiveTest, In),
            Long("[@TemperatureInteractiveTest]", &R::m_TemperatureInteractiveTest, In),
            Long("[@ContrastInteractivetest]", &R::m_ContrastInteractivetest, In),
            Long("[@LCDInteractiveTest]", &R::m_LCDInteractiveTest, In),
            Long("[@SoundInteractiveTest]", &R::m_SoundInteractiveTest, In),
            Long("[@GPSInteractiveTest]", &R::m_GPSInteractiveTest, In),
            Long("[@ButtonTest]", &R::m_ButtonTest, In),
            Long("[@BeeperTest]", &R::m_BeeperTest, In),
            Long("[@BacklightTest]", &R::m_BacklightTest, In),
            Long("[@VolumeTest]", &R::m_VolumeTest, In),
        },
    };
    return table;
}
