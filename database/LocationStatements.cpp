/*
 * Holds the SQL text for working out how a unit's location data must change, in one set for each
 * of the two readers, and fills values into it. The statements build on each other: the types and
 * databases found for a unit supply the values for the full, deleted, changed and new sets. A
 * reader takes its set from one of the two accessor functions and passes each text through
 * FillPlaceholders with the values in the order of the placeholders. The two sets differ in
 * aliases and table names but take the same values in the same order.
 */
#include "database/LocationStatements.h"

#include <stdexcept>

namespace {

// Takes one value, the serial number, without quotes because the statement supplies them. The
// ORDER BY makes the same set of types come out in the same order each time.
constexpr const char kPlainDownloadedTypes[] =
    "SELECT Types.Type_code AS Code FROM LocationTypesDownloaded ltd INNER JOIN Types ON ltd.ID_Type = "
    "Types.ID_Type INNER JOIN Devices d ON ltd.ID_Device = d.ID_Device WHERE (d.SerialNumber = N'%u') "
    "ORDER BY Types.Type_code";
// Both readers run the same S2.
constexpr const char kPlainDatabasesToDownload[] =
    "SELECT ld.ID_Database, DB2DOW.DateTimeIssued, DB2DOW.ID_Country, DB2DOW.Maps FROM LocationDatabases "
    "ld INNER JOIN (SELECT ID_Country, MAX(DateTimeIssued) AS DateTimeIssued FROM LocationDatabases ld "
    "GROUP BY ID_Country) LOCDBS ON ld.DateTimeIssued = LOCDBS.DateTimeIssued INNER JOIN (SELECT "
    "GETDATE() AS DateTimeIssued, ld.ID_Country, dd.DownloadMaps AS Maps FROM Db2Download dd INNER JOIN "
    "Devices d ON dd.ID_Device = d.ID_Device INNER JOIN LocationDatabases ld ON dd.ID_Country = "
    "ld.ID_Country WHERE (d.SerialNumber = N'%u') GROUP BY ld.ID_Country, dd.DownloadMaps) DB2DOW ON "
    "LOCDBS.ID_Country = DB2DOW.ID_Country";
// The serial number is needed twice, once for each subquery on DbDownloaded. A database whose
// issue date equals a download date still passes, because the comparison is <=. ID_Country and
// Maps come from the download record, while DateTimeIssued is the stored issue date; the
// to-download statement above returns GETDATE() in that column instead.
constexpr const char kPlainDatabasesDownloaded[] =
    "SELECT LocationDatabases.ID_Database, LocationDatabases.DateTimeIssued, DBDOWNL.ID_Country, "
    "DBDOWNL.Maps FROM LocationDatabases INNER JOIN (SELECT MAX(LocationDatabases.DateTimeIssued) AS "
    "DateTimeIssued, LocationDatabases.ID_Country FROM LocationDatabases INNER JOIN (SELECT "
    "dbdl.ID_Country, dbdl.DateTime AS DateTimeIssued, dbdl.HadMaps AS Maps FROM DbDownloaded dbdl INNER "
    "JOIN Devices d ON dbdl.ID_Device = d.ID_Device WHERE (d.SerialNumber = N'%u')) DERIVEDTBL ON "
    "LocationDatabases.DateTimeIssued <= DERIVEDTBL.DateTimeIssued GROUP BY LocationDatabases.ID_Country) "
    "DBGEN ON LocationDatabases.DateTimeIssued = DBGEN.DateTimeIssued INNER JOIN (SELECT dbdl.ID_Country, "
    "dbdl.DateTime AS DateTimeIssued, dbdl.HadMaps AS Maps FROM DbDownloaded dbdl INNER JOIN Devices d ON "
    "dbdl.ID_Device = d.ID_Device WHERE (d.SerialNumber = N'%u')) DBDOWNL ON LocationDatabases.ID_Country "
    "= DBDOWNL.ID_Country";
// Takes five values: serial number, country, serial number, country, country. The CROSS JOIN pairs
// the download record with the databases, and the two outer country conditions keep both sides to
// one country. Sorting newest first makes TOP 1 the latest database issued strictly before the
// download: with issue days 1, 5 and 9 and a download on day 5, the result is day 1. The inner
// SELECT is used as a single value, so SQL Server fails the statement if a unit has two download
// records for the country; with none, no row comes back.
constexpr const char kPlainDownloadedDatabaseOfCountry[] =
    "SELECT TOP 1 LocationDatabases.ID_Database, LocationDatabases.DateTimeIssued, "
    "LocationDatabases.ID_Country, dbdl.HadMaps FROM DbDownloaded dbdl INNER JOIN Devices d ON "
    "dbdl.ID_Device = d.ID_Device CROSS JOIN LocationDatabases WHERE (LocationDatabases.DateTimeIssued < "
    "(SELECT dbdl.DateTime FROM Devices d INNER JOIN DbDownloaded dbdl ON d.ID_Device = dbdl.ID_Device "
    "WHERE (d.SerialNumber = N'%u') AND (dbdl.ID_Country = %u) )) AND (d.SerialNumber = N'%u') AND "
    "(dbdl.ID_Country = %u) AND (LocationDatabases.ID_Country = %u) ORDER BY "
    "LocationDatabases.DateTimeIssued DESC";
// Takes a database id and a type list, and returns the database's locations of those types without
// comparing them to anything. The list goes inside IN (...), so it must be comma-separated and not
// empty: IN () is a syntax error in SQL Server.
constexpr const char kPlainFullSet[] =
    "SELECT lt2dl.ID_Rec, lt2dl.ID_Database, lt2dl.ID_Location, lt2dl.Data, lt2dl.HeadingOnlyData AS "
    "HeadingData FROM LocationData2Download lt2dl INNER JOIN Locations l ON lt2dl.ID_Location = "
    "l.ID_Location INNER JOIN Types ON l.ID_Type = Types.ID_Type WHERE (lt2dl.ID_Database = %u) AND "
    "(Types.Type_code IN (%s))";
// Takes database id and type list for dt1, then the same pair for dt2, and returns the dt1 rows
// that have no partner in dt2. With locations 1, 2, 3 in the first and 2, 3, 4 in the second, the
// result is 1. As each side has its own type list, a location also appears here when its type is
// only in the first list, even if both ids name the same database. The placeholders are written
// with a space, as "% u" and "% s", a form FillPlaceholders accepts; one is split over two
// literals, and the space ending the first belongs to it.
constexpr const char kPlainDeletedSet[] =
    "SELECT dt1.ID_Rec, dt1.ID_Database, dt1.ID_Location, dt1.Data, dt1.HeadingOnlyData AS HeadingData "
    "FROM (SELECT lt2dl.ID_Rec, lt2dl.ID_Database, lt2dl.ID_Location, lt2dl.Data, lt2dl.HeadingOnlyData "
    "FROM LocationData2Download lt2dl INNER JOIN Locations l ON lt2dl.ID_Location = l.ID_Location INNER "
    "JOIN Types ON l.ID_Type = Types.ID_Type WHERE (lt2dl.ID_Database = % u) AND (Types.Type_code IN (% "
    "s))) dt1 LEFT OUTER JOIN (SELECT lt2dl.ID_Rec, lt2dl.ID_Database, lt2dl.ID_Location, lt2dl.Data, "
    "lt2dl.HeadingOnlyData FROM LocationData2Download lt2dl INNER JOIN Locations l ON lt2dl.ID_Location = "
    "l.ID_Location INNER JOIN Types ON l.ID_Type = Types.ID_Type WHERE (lt2dl.ID_Database = % u) AND "
    "(Types.Type_code IN (% s))) dt2 ON dt1.ID_Location = dt2.ID_Location WHERE (dt2.ID_Location IS NULL)";
// Same four values as the deleted set, but the rows come from dt2, so they carry the second
// database's data. A location must be on both sides with different Data. A difference in
// HeadingOnlyData alone gives no row, and neither does a NULL in Data, since SQL does not count a
// comparison with NULL as true.
constexpr const char kPlainChangedSet[] =
    "SELECT dt2.ID_Rec, dt2.ID_Database, dt2.ID_Location, dt2.Data, dt2.HeadingOnlyData AS HeadingData "
    "FROM (SELECT ld2dl.ID_Rec, ld2dl.ID_Database, ld2dl.ID_Location, ld2dl.Data, ld2dl.HeadingOnlyData "
    "FROM LocationData2Download ld2dl INNER JOIN Locations ON ld2dl.ID_Location = Locations.ID_Location "
    "INNER JOIN Types ON Locations.ID_Type = Types.ID_Type WHERE (ld2dl.ID_Database = %u) AND "
    "(Types.Type_code IN (%s))) dt1 INNER JOIN (SELECT ld2dl.ID_Rec, ld2dl.ID_Database, "
    "ld2dl.ID_Location, ld2dl.Data, ld2dl.HeadingOnlyData FROM LocationData2Download ld2dl INNER JOIN "
    "Locations ON ld2dl.ID_Location = Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = "
    "Types.ID_Type WHERE (ld2dl.ID_Database = %u) AND (Types.Type_code IN (%s))) dt2 ON dt1.ID_Location = "
    "dt2.ID_Location AND dt1.Data <> dt2.Data";
// Mirror image of the deleted set: the RIGHT OUTER JOIN keeps the dt2 rows, and the NULL test
// leaves those without a partner in dt1. For 1, 2, 3 against 2, 3, 4 the result is 4. A location
// of a type found only in the second list counts as new too.
constexpr const char kPlainNewSet[] =
    "SELECT dt2.ID_Rec, dt2.ID_Database, dt2.ID_Location, dt2.Data, dt2.HeadingOnlyData AS HeadingData "
    "FROM (SELECT ld2dl.ID_Rec, ld2dl.ID_Database, ld2dl.ID_Location, ld2dl.Data, ld2dl.HeadingOnlyData "
    "FROM LocationData2Download ld2dl INNER JOIN Locations ON ld2dl.ID_Location = Locations.ID_Location "
    "INNER JOIN Types ON Locations.ID_Type = Types.ID_Type WHERE (ld2dl.ID_Database = %u) AND "
    "(Types.Type_code IN (%s))) dt1 RIGHT OUTER JOIN (SELECT ld2dl.ID_Rec, ld2dl.ID_Database, "
    "ld2dl.ID_Location, ld2dl.Data, ld2dl.HeadingOnlyData FROM LocationData2Download ld2dl INNER JOIN "
    "Locations ON ld2dl.ID_Location = Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = "
    "Types.ID_Type WHERE (ld2dl.ID_Database = %u) AND (Types.Type_code IN (%s))) dt2 ON dt1.ID_Location = "
    "dt2.ID_Location WHERE (dt1.ID_Location IS NULL)";
// Same joins, condition and order as the plain text, with full table names in place of the aliases
// ltd and d.
constexpr const char kKeepAliveDownloadedTypes[] =
    "SELECT Types.Type_code AS Code FROM LocationTypesDownloaded INNER JOIN Types ON "
    "LocationTypesDownloaded.ID_Type = Types.ID_Type INNER JOIN Devices ON "
    "LocationTypesDownloaded.ID_Device = Devices.ID_Device WHERE (Devices.SerialNumber = N'%u') ORDER BY "
    "Types.Type_code";
// Also takes the serial number twice. Its logic follows the plain statement, so a change to one
// needs the same change in the other to keep the readers' results alike.
constexpr const char kKeepAliveDatabasesDownloaded[] =
    "SELECT LocationDatabases.ID_Database, LocationDatabases.DateTimeIssued, DBDOWNL.ID_Country, "
    "DBDOWNL.Maps FROM LocationDatabases INNER JOIN (SELECT MAX(LocationDatabases.DateTimeIssued) AS "
    "DateTimeIssued, LocationDatabases.ID_Country FROM LocationDatabases INNER JOIN (SELECT "
    "DbDownloaded.ID_Country, DbDownloaded.DateTime AS DateTimeIssued, DbDownloaded.HadMaps AS Maps FROM "
    "DbDownloaded INNER JOIN Devices ON DbDownloaded.ID_Device = Devices.ID_Device WHERE "
    "(Devices.SerialNumber = N'%u')) DERIVEDTBL ON LocationDatabases.DateTimeIssued <= "
    "DERIVEDTBL.DateTimeIssued GROUP BY LocationDatabases.ID_Country) DBGEN ON "
    "LocationDatabases.DateTimeIssued = DBGEN.DateTimeIssued INNER JOIN (SELECT DbDownloaded.ID_Country, "
    "DbDownloaded.DateTime AS DateTimeIssued, DbDownloaded.HadMaps AS Maps FROM DbDownloaded INNER JOIN "
    "Devices ON DbDownloaded.ID_Device = Devices.ID_Device WHERE (Devices.SerialNumber = N'%u')) DBDOWNL "
    "ON LocationDatabases.ID_Country = DBDOWNL.ID_Country";
// The five values go in the plain statement's order, and the strict < on the issue date is the
// same.
constexpr const char kKeepAliveDownloadedDatabaseOfCountry[] =
    "SELECT TOP 1 LocationDatabases.ID_Database, LocationDatabases.DateTimeIssued, "
    "LocationDatabases.ID_Country, DbDownloaded.HadMaps FROM DbDownloaded INNER JOIN Devices ON "
    "DbDownloaded.ID_Device = Devices.ID_Device CROSS JOIN LocationDatabases WHERE "
    "(LocationDatabases.DateTimeIssued < (SELECT DbDownloaded.DateTime FROM Devices INNER JOIN "
    "DbDownloaded ON Devices.ID_Device = DbDownloaded.ID_Device WHERE (Devices.SerialNumber = N'%u') AND "
    "(DbDownloaded.ID_Country = %u) )) AND (Devices.SerialNumber = N'%u') AND (DbDownloaded.ID_Country = "
    "%u) AND (LocationDatabases.ID_Country = %u) ORDER BY LocationDatabases.DateTimeIssued DESC";
// Database id first, then type list. HeadingOnlyData is renamed here as well, to agree with the
// row type's HeadingData.
constexpr const char kKeepAliveFullSet[] =
    "SELECT LocationData2Download.ID_Rec, LocationData2Download.ID_Database, "
    "LocationData2Download.ID_Location, LocationData2Download.Data, LocationData2Download.HeadingOnlyData "
    "AS HeadingData FROM LocationData2Download INNER JOIN Locations ON LocationData2Download.ID_Location "
    "= Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = Types.ID_Type WHERE "
    "(LocationData2Download.ID_Database = %u) AND (Types.Type_code IN (%s))";
// DERIVEDTBL1 plays the part of dt1 and DERIVEDTBL2 that of dt2. The spaced placeholders appear
// here too.
constexpr const char kKeepAliveDeletedSet[] =
    "SELECT DERIVEDTBL1.ID_Rec, DERIVEDTBL1.ID_Database, DERIVEDTBL1.ID_Location, DERIVEDTBL1.Data, "
    "DERIVEDTBL1.HeadingOnlyData AS HeadingData FROM (SELECT LocationData2Download.ID_Rec, "
    "LocationData2Download.ID_Database, LocationData2Download.ID_Location, LocationData2Download.Data, "
    "LocationData2Download.HeadingOnlyData FROM LocationData2Download INNER JOIN Locations ON "
    "LocationData2Download.ID_Location = Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = "
    "Types.ID_Type WHERE (LocationData2Download.ID_Database = % u) AND (Types.Type_code IN (% s))) "
    "DERIVEDTBL1 LEFT OUTER JOIN (SELECT LocationData2Download.ID_Rec, LocationData2Download.ID_Database, "
    "LocationData2Download.ID_Location, LocationData2Download.Data, LocationData2Download.HeadingOnlyData "
    "FROM LocationData2Download INNER JOIN Locations ON LocationData2Download.ID_Location = "
    "Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = Types.ID_Type WHERE "
    "(LocationData2Download.ID_Database = % u) AND (Types.Type_code IN (% s))) DERIVEDTBL2 ON "
    "DERIVEDTBL1.ID_Location = DERIVEDTBL2.ID_Location WHERE (DERIVEDTBL2.ID_Location IS NULL)";
// The last join condition, Data <> Data, is what separates changed locations from unchanged ones;
// without it, all locations common to both sides would be returned.
constexpr const char kKeepAliveChangedSet[] =
    "SELECT DERIVEDTBL2.ID_Rec, DERIVEDTBL2.ID_Database, DERIVEDTBL2.ID_Location, DERIVEDTBL2.Data, "
    "DERIVEDTBL2.HeadingOnlyData AS HeadingData FROM (SELECT LocationData2Download.ID_Rec, "
    "LocationData2Download.ID_Database, LocationData2Download.ID_Location, LocationData2Download.Data, "
    "LocationData2Download.HeadingOnlyData FROM LocationData2Download INNER JOIN Locations ON "
    "LocationData2Download.ID_Location = Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = "
    "Types.ID_Type WHERE (LocationData2Download.ID_Database = %u) AND (Types.Type_code IN (%s))) "
    "DERIVEDTBL1 INNER JOIN (SELECT LocationData2Download.ID_Rec, LocationData2Download.ID_Database, "
    "LocationData2Download.ID_Location, LocationData2Download.Data, LocationData2Download.HeadingOnlyData "
    "FROM LocationData2Download INNER JOIN Locations ON LocationData2Download.ID_Location = "
    "Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = Types.ID_Type WHERE "
    "(LocationData2Download.ID_Database = %u) AND (Types.Type_code IN (%s))) DERIVEDTBL2 ON "
    "DERIVEDTBL1.ID_Location = DERIVEDTBL2.ID_Location AND DERIVEDTBL1.Data <> DERIVEDTBL2.Data";
// The NULL test has to stay in the WHERE clause: moved into the ON clause, it would no longer
// remove the locations that both sides have.
constexpr const char kKeepAliveNewSet[] =
    "SELECT DERIVEDTBL2.ID_Rec, DERIVEDTBL2.ID_Database, DERIVEDTBL2.ID_Location, DERIVEDTBL2.Data, "
    "DERIVEDTBL2.HeadingOnlyData AS HeadingData FROM (SELECT LocationData2Download.ID_Rec, "
    "LocationData2Download.ID_Database, LocationData2Download.ID_Location, LocationData2Download.Data, "
    "LocationData2Download.HeadingOnlyData FROM LocationData2Download INNER JOIN Locations ON "
    "LocationData2Download.ID_Location = Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = "
    "Types.ID_Type WHERE (LocationData2Download.ID_Database = %u) AND (Types.Type_code IN (%s))) "
    "DERIVEDTBL1 RIGHT OUTER JOIN (SELECT LocationData2Download.ID_Rec, "
    "LocationData2Download.ID_Database, LocationData2Download.ID_Location, LocationData2Download.Data, "
    "LocationData2Download.HeadingOnlyData FROM LocationData2Download INNER JOIN Locations ON "
    "LocationData2Download.ID_Location = Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = "
    "Types.ID_Type WHERE (LocationData2Download.ID_Database = %u) AND (Types.Type_code IN (%s))) "
    "DERIVEDTBL2 ON DERIVEDTBL1.ID_Location = DERIVEDTBL2.ID_Location WHERE (DERIVEDTBL1.ID_Location IS "
    "NULL)";

} // namespace

// The texts fill the structure by position. The deleted, changed and new sets take the same four
// values, so swapping two of them would still pass the count check in FillPlaceholders and give
// wrong rows without an error.
const LocationStatements& PlainReaderStatements() {
    static const LocationStatements statements{
        kPlainDownloadedTypes,
        kPlainDatabasesToDownload,
        kPlainDatabasesDownloaded,
        kPlainDownloadedDatabaseOfCountry,
        kPlainFullSet,
        kPlainDeletedSet,
        kPlainChangedSet,
        kPlainNewSet,
    };
    return statements;
}

// The second text is deliberately the plain one, so an edit to it affects both readers.
const LocationStatements& KeepAliveReaderStatements() {
    static const LocationStatements statements{
        kKeepAliveDownloadedTypes,
        kPlainDatabasesToDownload,
        kKeepAliveDatabasesDownloaded,
        kKeepAliveDownloadedDatabaseOfCountry,
        kKeepAliveFullSet,
        kKeepAliveDeletedSet,
        kKeepAliveChangedSet,
        kKeepAliveNewSet,
    };
    return statements;
}

// Replaces placeholders from left to right with values that are already text, so %u and %s are
// treated alike and no number formatting takes place. "ID = % u AND Code IN (%s)" with "7" and
// "1,2" becomes "ID = 7 AND Code IN (1,2)". Values go in unchanged, without added quotes or
// escaping, and are not searched for placeholders themselves. The number of values must equal the
// number of placeholders, otherwise std::logic_error is thrown.
std::string FillPlaceholders(std::string_view stored, std::initializer_list<std::string> values) {
    std::string filled;
    const std::string* value = values.begin();
    for (std::size_t at = 0; at < stored.size(); ++at) {
        // Index where the conversion letter would stand, allowing for one space: with % at 10,
        // "%u" gives 11 and "% u" gives 12. Two spaces are not skipped, so such text is copied as
        // it is.
        const std::size_t conversion =
            stored[at] == '%' && at + 1 < stored.size() && stored[at + 1] == ' ' ? at + 2 : at + 1;
        // The bound check covers text that ends in "%" or "% ", where the index equals the size. A
        // % not followed by u or s is ordinary text, and "%%" is no escape: in "%%u" the first %
        // is copied and the rest is replaced.
        if (stored[at] == '%' && conversion < stored.size() &&
            (stored[conversion] == 'u' || stored[conversion] == 's')) {
            // Tested before the value is read, because end() must not be dereferenced.
            if (value == values.end()) {
                throw std::logic_error("a statement has more placeholders than values");
            }
            filled += *value++;
            // Moves to the conversion letter; the loop's own increment then steps past it.
            at = conversion;
        } else {
            filled += stored[at];
        }
    }
    // Left-over values mean that the text and its caller disagree, so the statement is not
    // returned even though all its placeholders are filled.
    if (value != values.end()) {
        throw std::logic_error("a statement has fewer placeholders than values");
    }
    return filled;
}
