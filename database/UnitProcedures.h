/*
 * Declares one class per stored procedure, each a ServerProcedure of itself whose members are the
 * call's parameters. A caller constructs the object, fills the input members, executes it and then
 * reads m_RETURN_VALUE and any output member. The static Table ties those members to the parameter
 * names, so a member added here takes no part in the call until the table lists it too.
 */
#pragma once
// Procedures over a unit's identity: serial numbers, circuit boards, factory notes and tests.

#include "database/ServerProcedure.h"

class CCallIsValidSerialNumber : public ServerProcedure<CCallIsValidSerialNumber> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallIsValidSerialNumber>& Table();

    // Starts at -1, so that is what is read if the object was never executed.
    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
};

class CCallSerializeUnit : public ServerProcedure<CCallSerializeUnit> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallSerializeUnit>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    std::string m_PCBSerialNumber;
    // Goes out as 0 unless the caller sets it.
    LONG m_CountryCodeTemplate = 0;
};

class CCallUpdateNoteInSNCU : public ServerProcedure<CCallUpdateNoteInSNCU> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallUpdateNoteInSNCU>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    std::string m_Note;
};

class CCallUpdatePCBSerialNumber : public ServerProcedure<CCallUpdatePCBSerialNumber> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallUpdatePCBSerialNumber>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    std::string m_PCBSerialNumber;
};

// Has the same members as CCallIsValidSerialNumber but is its own type, since the base is given
// the class and with it the table to use.
class CCallDoesSerialNumberExist : public ServerProcedure<CCallDoesSerialNumberExist> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallDoesSerialNumberExist>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
};

class CCallLookUpSerialNumberFromPCBSerialNumber
    : public ServerProcedure<CCallLookUpSerialNumberFromPCBSerialNumber> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallLookUpSerialNumberFromPCBSerialNumber>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    // Apart from the return values, the one member in these classes that a call can change; read
    // it after executing.
    std::string m_PCBSerialNumber;
};

class CCallDoesDuplicatePCBExists : public ServerProcedure<CCallDoesDuplicatePCBExists> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallDoesDuplicatePCBExists>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    std::string m_PCBSerialNumber;
};

class CCallSetPCBsToNULL : public ServerProcedure<CCallSetPCBsToNULL> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallSetPCBsToNULL>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_PCBSerialNumber;
};

class CCallInsertManufacturing : public ServerProcedure<CCallInsertManufacturing> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallInsertManufacturing>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    LONG m_DeviceType = 0;
    std::string m_UserName;
    // Its declared size in the table is 8000, while the user name's is 50.
    std::string m_Message;
    // This and the test members after it start at 0, so a test the caller leaves out is sent just
    // like one set to 0.
    LONG m_FlashTest = 0;
    LONG m_RAMTest = 0;
    LONG m_BatteryBackedRAMTest = 0;
    LONG m_TouchChipTest = 0;
    LONG m_SoundChipTest = 0;
    LONG m_TouchScreenInteractiveTest = 0;
    LONG m_TemperatureInteractiveTest = 0;
    LONG m_ContrastInteractivetest = 0;
    LONG m_LCDInteractiveTest = 0;
    LONG m_SoundInteractiveTest = 0;
    LONG m_GPSInteractiveTest = 0;
    LONG m_ButtonTest = 0;
    LONG m_BeeperTest = 0;
    LONG m_BacklightTest = 0;
    LONG m_VolumeTest = 0;
};
