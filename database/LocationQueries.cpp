/*
 * Maps result columns to members, so that code moving through the rows reads plain fields. Two of
 * the classes preset m_strSQL in their constructors; the other two have no text of their own and
 * need a statement from whoever opens them. Each table is built on first use and shared by the
 * objects of its class.
 */
#include "database/LocationQueries.h"

using namespace recordset_fields;

// The column agrees with the Code alias that the downloaded-types statements give to
// Types.Type_code.
const QueryTable<CSelectDownloadedLocations>& CSelectDownloadedLocations::Table() {
    using R = CSelectDownloadedLocations;
    static const QueryTable<R> table{
        "CSelectDownloadedLocations",
        {
            Long("[Code]", &R::m_Code),
        },
    };
    return table;
}

CLocationDatabases::CLocationDatabases(platform::odbc::OdbcConnection* database) : StatementQuery(database) {
    // Just a table name, in SQL Server's identifier brackets, and not a SELECT.
    m_strSQL = "[LocationDatabases]";
}

// The database statements return their columns in this order. The one-country statement calls its
// fourth column HadMaps, so there the position and not the name lines up with Maps.
const QueryTable<CLocationDatabases>& CLocationDatabases::Table() {
    using R = CLocationDatabases;
    static const QueryTable<R> table{
        "CLocationDatabases",
        {
            Long("[ID_Database]", &R::m_ID_Database),
            Date("[DateTimeIssued]", &R::m_DateTimeIssued),
            Long("[ID_Country]", &R::m_ID_Country),
            Int("[Maps]", &R::m_Maps),
        },
    };
    return table;
}

// HeadingData exists only as an alias: the stored column is HeadingOnlyData, and the comparison
// statements rename it to agree with this table.
const QueryTable<CCompareLocations>& CCompareLocations::Table() {
    using R = CCompareLocations;
    static const QueryTable<R> table{
        "CCompareLocations",
        {
            Long("[ID_Rec]", &R::m_ID_Rec),
            Long("[ID_Database]", &R::m_ID_Database),
            Long("[ID_Location]", &R::m_ID_Location),
            Binary("[Data]", &R::m_Data, 8000),
            Binary("[HeadingData]", &R::m_HeadingData, 8000),
        },
    };
    return table;
}

CLocationsForDownload::CLocationsForDownload(platform::odbc::OdbcConnection* database)
    : StatementQuery(database) {
    // The text ends inside its WHERE clause with each condition in parentheses, so a further AND
    // can follow directly. The inner joins drop a location that lacks a position, type, status or
    // country, and one with two positions would give two rows. In the subquery, Types is the inner
    // table, not the outer one.
    m_strSQL =
        "SELECT p.Latitude, p.Longitude, l.SpeedZone, l.TarHeading, c.Code AS CountryCode FROM Locations l "
        "INNER JOIN "
        "Positions p ON l.ID_Location = p.ID_Location INNER JOIN Types ON l.ID_Type = Types.ID_Type INNER "
        "JOIN "
        "LocationStatus ON l.ID_LocationStatus = LocationStatus.ID_LocationStatus INNER JOIN Countries c ON "
        "l.ID_Country = c.ID_Country WHERE (LocationStatus.Code = 10) AND (Types.Type_code IN (SELECT "
        "Types.Type_code FROM LocForEachDev INNER JOIN Types ON LocForEachDev.ID_Type = Types.ID_Type WHERE "
        "(LocForEachDev.ID_DevType = 5)))";
}

const QueryTable<CLocationsForDownload>& CLocationsForDownload::Table() {
    using R = CLocationsForDownload;
    static const QueryTable<R> table{
        "CLocationsForDownload",
        {
            Single("[Latitude]", &R::m_Latitude),
            Single("[Longitude]", &R::m_Longitude),
            Long("[SpeedZone]", &R::m_SpeedZone),
            Long("[TarHeading]", &R::m_TarHeading),
            Long("[CountryCode]", &R::m_CountryCode),
        },
    };
    return table;
}
