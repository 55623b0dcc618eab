/*
 * Declares one class per stored procedure, each holding the parameters as public members and
 * naming its own type as the argument of the ServerProcedure base. That argument ties the base to
 * the class whose static Table() lists the bindings, so a member added here takes part in a call
 * only once it has a row there. Callers construct an object with the inherited constructors, set
 * the inputs, execute and read the results from the same object.
 */
#pragma once
// Procedures that create, reset and stamp a unit's settings rows.

#include "database/ServerProcedure.h"

class CCallResetSettingsToDefault : public ServerProcedure<CCallResetSettingsToDefault> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallResetSettingsToDefault>& Table();

    // Starts at -1, so a value read before a call is not mistaken for 0, which SQL Server
    // procedures return by default.
    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    LONG m_CountryCodeTemplate = 0;
    LONG m_DeviceType = 0;
};

class CCallSetFlagsToZero : public ServerProcedure<CCallSetFlagsToZero> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallSetFlagsToZero>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
};

// The one procedure class that tells the user itself when the call fails.
class CCallCreateNewTorvaIISettings : public ServerProcedure<CCallCreateNewTorvaIISettings> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallCreateNewTorvaIISettings>& Table();

    // A database failure is shown to the user and gives FALSE.
    [[nodiscard]] BOOL Execute();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    LONG m_CountryCodeTemplate = 0;
    LONG m_DeviceType = 0;
};

class CCallUpdateFirmwareInTorvaIISettings : public ServerProcedure<CCallUpdateFirmwareInTorvaIISettings> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallUpdateFirmwareInTorvaIISettings>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_PCBSerialNumber;
    float m_Firmware = 0;
    // Filled by the procedure; a value set before the call is not sent as input.
    std::string m_SerialNumber;
};

class CCallUpdateDbVersion : public ServerProcedure<CCallUpdateDbVersion> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallUpdateDbVersion>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    // Bound as a date, so the caller supplies a time_t and does not format it.
    std::time_t m_DatabaseVersion = 0;
};

class CCallUpdateLastAdd : public ServerProcedure<CCallUpdateLastAdd> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallUpdateLastAdd>& Table();

    LONG m_RETURN_VALUE = -1;
    LONG m_ID_Device = 0;
    // A number here, unlike the text member of the same name in the settings row.
    LONG m_Address = 0;
};

class CCallSetForceDownLoadFlag : public ServerProcedure<CCallSetForceDownLoadFlag> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallSetForceDownLoadFlag>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
};
