/*
 * Holds the arguments of stored-procedure calls as plain public members, one class per procedure.
 * A caller fills the members, and Table() tells the shared ServerProcedure base which member
 * belongs to which parameter. Members left alone keep the defaults below, so a number that was
 * never set looks the same as a real 0.
 */
#pragma once
// Procedures that store the locations users add to or delete from their units.

#include "database/ServerProcedure.h"

class CCallAddKtNewLocation : public ServerProcedure<CCallAddKtNewLocation> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallAddKtNewLocation>& Table();

    // Starts at -1 so that a returned 0 can be told from a call that has not run.
    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    std::string m_Name;
    std::string m_Source;
    std::string m_Description;
    LONG m_HeadToTarMax = 0;
    LONG m_HeadToTarMin = 0;
    LONG m_TarHeading = 0;
    // Second set of heading values, in the same order as the first; it stays at zero unless the
    // caller fills it.
    LONG m_HeadToTarMax1 = 0;
    LONG m_HeadToTarMin1 = 0;
    LONG m_TarHeading1 = 0;
    LONG m_SpeedZone = 0;
    double m_Latitude = 0;
    double m_Longitude = 0;
    double m_Radius = 0;
    LONG m_CoutryCode = 0;
};

class CCallAddKtDeletedLocation : public ServerProcedure<CCallAddKtDeletedLocation> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallAddKtDeletedLocation>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    LONG m_ID_DeletedLocation = 0;
};

class CCallInsertIntoLocationAndPosition : public ServerProcedure<CCallInsertIntoLocationAndPosition> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallInsertIntoLocationAndPosition>& Table();

    LONG m_RETURN_VALUE = -1;
    LONG m_ID_Type = 0;
    LONG m_ID_Country = 0;
    LONG m_ID_SourceDevice = 0;
    LONG m_ID_LocationStatus = 0;
    std::string m_Name;
    std::string m_Source;
    std::string m_Description;
    std::time_t m_DateStamp = 0;
    LONG m_HeadToTarMax = 0;
    LONG m_HeadToTarMin = 0;
    LONG m_TarHeading = 0;
    LONG m_SpeedZone = 0;
    // Float to agree with the Single binding in the table; change both together.
    float m_Latitude = 0;
    float m_Longitude = 0;
};

class CCallInsertUploadedLocation : public ServerProcedure<CCallInsertUploadedLocation> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallInsertUploadedLocation>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    // The vector carries its own length, so zero bytes inside the block do not end it.
    std::vector<BYTE> m_Data;
};
