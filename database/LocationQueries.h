/*
 * Declares row types for queries: each object holds the current row in its public members, and
 * Table() tells the StatementQuery base which column fills which member.
 */
#pragma once
// Queries of the location-data reader and of the first-generation download list.

#include "database/ServerProcedure.h"

#include <string>

class CSelectDownloadedLocations : public StatementQuery<CSelectDownloadedLocations> {
public:
    using StatementQuery::StatementQuery;
    [[nodiscard]] static const QueryTable<CSelectDownloadedLocations>& Table();

    // A location type code, not a location id.
    LONG m_Code = 0;
};

class CLocationDatabases : public StatementQuery<CLocationDatabases> {
public:
    // Presets the statement text; the classes that inherit their constructors do not.
    explicit CLocationDatabases(platform::odbc::OdbcConnection* database);
    [[nodiscard]] static const QueryTable<CLocationDatabases>& Table();

    LONG m_ID_Database = 0;
    std::time_t m_DateTimeIssued = 0;
    LONG m_ID_Country = 0;
    int m_Maps = 0;
};

class CCompareLocations : public StatementQuery<CCompareLocations> {
public:
    using StatementQuery::StatementQuery;
    [[nodiscard]] static const QueryTable<CCompareLocations>& Table();

    LONG m_ID_Rec = 0;
    LONG m_ID_Database = 0;
    // The comparison statements match the rows of two databases on this id.
    LONG m_ID_Location = 0;
    // Both forms of a row arrive together, so choosing between full and heading-only data needs no
    // second query.
    std::vector<BYTE> m_Data;
    std::vector<BYTE> m_HeadingData;
};

// Its opener appends a country condition and an ORDER BY to the preset statement.
class CLocationsForDownload : public StatementQuery<CLocationsForDownload> {
public:
    explicit CLocationsForDownload(platform::odbc::OdbcConnection* database);
    [[nodiscard]] static const QueryTable<CLocationsForDownload>& Table();

    float m_Latitude = 0;
    float m_Longitude = 0;
    LONG m_SpeedZone = 0;
    LONG m_TarHeading = 0;
    // Comes from Countries.Code, which is a different column from the ID_Country used in the join.
    LONG m_CountryCode = 0;
};
