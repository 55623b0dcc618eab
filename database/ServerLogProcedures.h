/*
 * Holds one class per stored procedure, with the procedure's arguments as public members. A caller
 * constructs the object on an open connection, fills the members and calls Execute, which binds
 * them as they stand at that moment. After the call m_RETURN_VALUE holds the procedure's result.
 */
#pragma once
// Procedures that write the status and log rows of the maker's communication server.

#include "database/ServerProcedure.h"

// What the communication server reports of its latest session, for both status procedures.
struct ServerStatusMembers {
    std::string m_ServerName;
    std::string m_Message;
    std::string m_Status;
    std::string m_CurrentSerialNumber;
    // The counts are LONG and bound with Long, the steps below are int and bound with Int; a
    // member whose type changes needs its row in SessionCountParameters changed with it.
    LONG m_Success = 0;
    LONG m_Warning = 0;
    LONG m_Fail = 0;
    LONG m_UserLocations = 0;
    int m_WriteSettings = 0;
    int m_WriteMasterDb = 0;
    int m_WriteDD = 0;
    int m_ReadUserDb = 0;
    int m_ReadSettings = 0;
    int m_ReadSerialNo = 0;
    int m_ClearUserDb = 0;
};

class CCallUpdateModemStatus : public ServerProcedure<CCallUpdateModemStatus>, public ServerStatusMembers {
public:
    using ServerProcedure::ServerProcedure;
    // Static and public because the ServerProcedure constructor calls it for the parameter count,
    // before the members of this class exist.
    [[nodiscard]] static const ProcedureTable<CCallUpdateModemStatus>& Table();

    // The only output of the call; -1 stands until a run has written it.
    LONG m_RETURN_VALUE = -1;
    std::string m_Port;
};

class CCallInsertInetStatus : public ServerProcedure<CCallInsertInetStatus>, public ServerStatusMembers {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallInsertInetStatus>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_IP;
};

class CCallDeleteFromInetStatusByComputer : public ServerProcedure<CCallDeleteFromInetStatusByComputer> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallDeleteFromInetStatusByComputer>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_ServerName;
};

class CCallInsertIntoRasLog : public ServerProcedure<CCallInsertIntoRasLog> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallInsertIntoRasLog>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    // Zero is the start of 1970, not the present time, so the caller has to set the stamp before
    // Execute.
    std::time_t m_DateTimeStamp = 0;
    std::string m_Message;
    int m_ComPort = 0;
};

class CCallInsertIntoIpLog : public ServerProcedure<CCallInsertIntoIpLog> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallInsertIntoIpLog>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    std::time_t m_DateTimeStamp = 0;
    std::string m_Message;
    std::string m_IP;
};
