/*
 * Pairs row classes for the settings queries with the SQL that fills them. An opener picks a
 * statement below, formats its id or serial number into the %u placeholder where there is one, and
 * puts the text into the matching recordset before opening it. The class's Table() then binds the
 * columns to the public members, which hold the values of the current row and change as the
 * recordset moves. Statement, table and members therefore have to be changed together.
 */
#pragma once
// Queries over countries, location types and a unit's settings and download selections; each opener puts its
// statement into m_strSQL.

#include "database/ServerProcedure.h"

#include <string>

// One row of the country list. The id is the database key that other tables refer to, while the
// code is what indexes a unit's country flags, so the two must not be interchanged.
class CSelectCountries : public StatementQuery<CSelectCountries> {
public:
    using StatementQuery::StatementQuery;
    [[nodiscard]] static const QueryTable<CSelectCountries>& Table();

    LONG m_ID_Country = 0;
    std::string m_Name;
    LONG m_Code = 0;
    std::string m_PhoneNumberA;
    std::string m_PhoneNumberB;
    std::string m_DialupNumber;
    std::string m_DialUpPrefix;
    std::string m_InternationalDialCode;
    std::string m_HomeCountryDialCode;
};

class CSelectCountryDbToDownload : public StatementQuery<CSelectCountryDbToDownload> {
public:
    using StatementQuery::StatementQuery;
    [[nodiscard]] static const QueryTable<CSelectCountryDbToDownload>& Table();

    LONG m_Code = 0;
    // The settings read keeps only the low eight bits of this value.
    LONG m_DownloadMaps = 0;
};

class CSelectLocaTypesFlagsToDownload : public StatementQuery<CSelectLocaTypesFlagsToDownload> {
public:
    using StatementQuery::StatementQuery;
    [[nodiscard]] static const QueryTable<CSelectLocaTypesFlagsToDownload>& Table();

    LONG m_Type_code = 0;
    // Treated as a yes or no by the settings read: any value other than zero selects the warning
    // form of the type's flag.
    BYTE m_Warn = 0;
};

class CSelectRadarBandFlags : public StatementQuery<CSelectRadarBandFlags> {
public:
    using StatementQuery::StatementQuery;
    [[nodiscard]] static const QueryTable<CSelectRadarBandFlags>& Table();

    std::vector<BYTE> m_RadarBandFlags;
};

class CGetDateTimeFromTorvaIISettings : public StatementQuery<CGetDateTimeFromTorvaIISettings> {
public:
    using StatementQuery::StatementQuery;
    [[nodiscard]] static const QueryTable<CGetDateTimeFromTorvaIISettings>& Table();

    // Both dates are converted to time_t by their binding rows.
    std::time_t m_DatabaseVersion = 0;
    std::time_t m_LastUpdate = 0;
};

class CSelectLocationTypes : public StatementQuery<CSelectLocationTypes> {
public:
    using StatementQuery::StatementQuery;
    [[nodiscard]] static const QueryTable<CSelectLocationTypes>& Table();

    LONG m_ID_Type = 0;
    LONG m_Type_code = 0;
    std::string m_Name;
    std::string m_Description;
    LONG m_Multipoint = 0;
};

// The statements of these queries, as their openers fill them.
namespace settings_statements {

// The country and location-type lists of the settings program's database mode.
inline constexpr const char kAllCountries[] = "SELECT ID_Country, Name, Code, PhoneNumberA, PhoneNumberB, "
                                              "DialupNumber, DialUpPrefix, InternationalDialCode, "
                                              "HomeCountryDialCode FROM dbo.Countries ORDER BY CODE";
// Looks up by ID_Country, not by Code; the placeholder takes the numeric id without quotes.
inline constexpr const char kCountryById[] = "SELECT ID_Country, Name, Code, PhoneNumberA, PhoneNumberB, "
                                             "DialupNumber, DialUpPrefix, InternationalDialCode, "
                                             "HomeCountryDialCode FROM dbo.Countries WHERE (ID_Country = %u)";
// The inner query collects the countries already selected for the unit and NOT IN removes them. A
// unit without selections removes nothing, so every country is listed. The serial number sits
// inside N'...' because it is compared as text.
inline constexpr const char kCountriesNotChosen[] =
    "SELECT ID_Country, Name, Code, PhoneNumberA, PhoneNumberB, DialupNumber, DialUpPrefix, "
    "InternationalDialCode, "
    "HomeCountryDialCode FROM Countries WHERE (NOT (ID_Country IN (SELECT Db2Download.ID_Country FROM "
    "Db2Download "
    "INNER JOIN Devices ON Db2Download.ID_Device = Devices.ID_Device WHERE (Devices.SerialNumber = N'%u')))) "
    "ORDER "
    "BY Code";
inline constexpr const char kAllLocationTypes[] =
    "SELECT ID_Type, Type_code, Name, Description, Multipoint FROM Types ORDER By Type_code ";
// Works like the list of countries not chosen, but over LocationTypes2Download, and is ordered by
// type code.
inline constexpr const char kLocationTypesNotChosen[] =
    "SELECT ID_Type, Type_code, Name, Description, Multipoint FROM Types WHERE (NOT (ID_Type IN (SELECT "
    "ld.ID_Type "
    "FROM LocationTypes2Download ld INNER JOIN Devices d ON ld.ID_Device = d.ID_Device WHERE (d.SerialNumber "
    "= "
    "N'%u')))) ORDER BY Type_code";
// A unit's settings read.
inline constexpr const char kCountryDbToDownload[] = "SELECT TOP 100 PERCENT c.Code, d.DownloadMaps FROM "
                                                     "Db2Download d INNER JOIN Countries c ON d.ID_Country = "
                                                     "c.ID_Country WHERE (d.ID_Device = %u) ORDER BY c.Code";
// The join turns the stored type id into the type code that the reader maps to a slot. TOP 100
// PERCENT leaves no rows out.
inline constexpr const char kLocaTypesFlagsToDownload[] =
    "SELECT TOP 100 PERCENT Types.Type_code, LocationTypes2Download.Warn FROM LocationTypes2Download INNER "
    "JOIN "
    "Types ON LocationTypes2Download.ID_Type = Types.ID_Type WHERE (LocationTypes2Download.ID_Device = %u) "
    "ORDER BY "
    "Types.Type_code";
// Keyed by device id, whereas the dates statement below is keyed by the id of the settings row in
// the same table.
inline constexpr const char kRadarBandFlags[] =
    "SELECT RadarBandFlags FROM TorvaIISettings WHERE ID_Device = %u";
inline constexpr const char kSettingsDates[] =
    "SELECT DatabaseVersion, LastUpdate FROM dbo.TorvaIISettings WHERE (ID_TorvaIISetting = %u)";

} // namespace settings_statements
