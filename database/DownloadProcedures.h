/*
 * Holds the values of one stored-procedure call per class, as plain public members that a caller
 * fills before the call and reads after it. Each class passes itself to the ServerProcedure
 * template, so the base can reach the static Table() of the derived class without a virtual call.
 * That table ties the members to the procedure's parameters, so a member's type and its row must
 * change together. The classes share no state with one another.
 */
#pragma once
// Procedures over what a unit is to download and has downloaded, and the location databases.

#include "database/ServerProcedure.h"

class CCallUpdateDb2Download : public ServerProcedure<CCallUpdateDb2Download> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallUpdateDb2Download>& Table();

    // Starts at -1, so an object whose call has not run does not read as 0.
    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    LONG m_CountryCode = 0;
    // A std::time_t has no empty state, so a date left unset cannot be told from a time of 0.
    std::time_t m_Date = 0;
    int m_DownloadMaps = 0;
};

class CCallDeleteFromDb2Download : public ServerProcedure<CCallDeleteFromDb2Download> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallDeleteFromDb2Download>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    LONG m_CountryCode = 0;
};

class CCallUpdateLocationTypes2Download : public ServerProcedure<CCallUpdateLocationTypes2Download> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallUpdateLocationTypes2Download>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    LONG m_TypeCode = 0;
    // One byte wide, so its row needs the Byte builder, which takes a pointer to a BYTE member;
    // making this an int would stop such a row from compiling.
    BYTE m_bWarn = 0;
};

class CCallDeleteFromLocationTypes2Download : public ServerProcedure<CCallDeleteFromLocationTypes2Download> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallDeleteFromLocationTypes2Download>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    LONG m_TypeCode = 0;
};

class CCallAddDownloadedLocationType : public ServerProcedure<CCallAddDownloadedLocationType> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallAddDownloadedLocationType>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
    LONG m_TypeCode = 0;
    std::time_t m_When = 0;
};

// Carries the serial number and no country code, so a caller cannot narrow the call to one
// country.
class CCallDeleteFromDbDownloaded : public ServerProcedure<CCallDeleteFromDbDownloaded> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallDeleteFromDbDownloaded>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
};

// As with the countries, there is no type code here to narrow the call to one location type.
class CCallDeleteFromLocationTypesDownloaded
    : public ServerProcedure<CCallDeleteFromLocationTypesDownloaded> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallDeleteFromLocationTypesDownloaded>& Table();

    LONG m_RETURN_VALUE = -1;
    std::string m_SerialNumber;
};

// Names the unit by a numeric id, where the classes above use the serial number as text.
class CCallUpdateDownloadedDatabase : public ServerProcedure<CCallUpdateDownloadedDatabase> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallUpdateDownloadedDatabase>& Table();

    LONG m_RETURN_VALUE = -1;
    LONG m_ID_Device = 0;
    LONG m_ID_Country = 0;
    std::time_t m_DownloadDateTime = 0;
    int m_hadmaps = 0;
};

// Carries no unit at all: the call depends on the country alone.
class CCallGedOldestDb : public ServerProcedure<CCallGedOldestDb> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallGedOldestDb>& Table();

    LONG m_RETURN_VALUE = -1;
    LONG m_CountryCode = 0;
    // Starts at 0, the id that the location reader takes to mean no database.
    LONG m_id_database = 0;
};

class CCallInsertLocationDatabases : public ServerProcedure<CCallInsertLocationDatabases> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallInsertLocationDatabases>& Table();

    LONG m_RETURN_VALUE = -1;
    std::time_t m_DateTimeIssued = 0;
    LONG m_CountryCode = 0;
    LONG m_id = 0;
};

class CCallGetNumberOfDifferences : public ServerProcedure<CCallGetNumberOfDifferences> {
public:
    using ServerProcedure::ServerProcedure;
    [[nodiscard]] static const ProcedureTable<CCallGetNumberOfDifferences>& Table();

    LONG m_RETURN_VALUE = -1;
    LONG m_db1 = 0;
    LONG m_db2 = 0;
    // Its starting 0 looks the same as a result of 0, so read it only after the call has
    // succeeded.
    LONG m_numDif = 0;
};
