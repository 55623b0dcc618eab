/*
 * Describes the stored procedure calls that keep track of what a unit is to download, what it has
 * downloaded and which location databases exist. Each Table function builds its table on the first
 * call and returns that same table afterwards. A table holds the class name, the start of the call
 * text and rows tying parameters to members; the values stay in the call objects. ReturnValue
 * comes first because it answers the ? before CALL, and the other rows follow in parameter order.
 * In members are only sent, while InOut members can also be changed by the call.
 */
#include "database/DownloadProcedures.h"

using namespace recordset_fields;

// Names the unit by serial number and the country by code, so the caller needs no database IDs.
const ProcedureTable<CCallUpdateDb2Download>& CCallUpdateDb2Download::Table() {
    using R = CCallUpdateDb2Download;
    static const ProcedureTable<R> table{
        "CCallUpdateDb2Download",
        "{? = CALL UpdateDb2Download (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Long("[@CountryCode]", &R::m_CountryCode, In),
            Date("[@Date]", &R::m_Date, In),
            Int("[@DownloadMaps]", &R::m_DownloadMaps, In),
        },
    };
    return table;
}

// Takes the same unit and country pair as CCallUpdateDb2Download, without the date and the maps
// value.
const ProcedureTable<CCallDeleteFromDb2Download>& CCallDeleteFromDb2Download::Table() {
    using R = CCallDeleteFromDb2Download;
    static const ProcedureTable<R> table{
        "CCallDeleteFromDb2Download",
        "{? = CALL DeleteFromDb2Download (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Long("[@CountryCode]", &R::m_CountryCode, In),
        },
    };
    return table;
}

const ProcedureTable<CCallUpdateLocationTypes2Download>& CCallUpdateLocationTypes2Download::Table() {
    using R = CCallUpdateLocationTypes2Download;
    // Each row's kind has to suit the type of its member: the warn value is bound as a byte here,
    // whereas DownloadMaps above is bound as an int.
    static const ProcedureTable<R> table{
        "CCallUpdateLocationTypes2Download",
        "{? = CALL UpdateLocationTypes2Download (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Long("[@TypeCode]", &R::m_TypeCode, In),
            Byte("[@bWarn]", &R::m_bWarn, In),
        },
    };
    return table;
}

const ProcedureTable<CCallDeleteFromLocationTypes2Download>& CCallDeleteFromLocationTypes2Download::Table() {
    using R = CCallDeleteFromLocationTypes2Download;
    // The unit and type code alone pick the choice to remove, so no warn value is sent.
    static const ProcedureTable<R> table{
        "CCallDeleteFromLocationTypes2Download",
        "{? = CALL DeleteFromLocationTypes2Download (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Long("[@TypeCode]", &R::m_TypeCode, In),
        },
    };
    return table;
}

const ProcedureTable<CCallAddDownloadedLocationType>& CCallAddDownloadedLocationType::Table() {
    using R = CCallAddDownloadedLocationType;
    // Sends a time with the type code, where CCallUpdateLocationTypes2Download sends a warn value.
    static const ProcedureTable<R> table{
        "CCallAddDownloadedLocationType",
        "{? = CALL AddDownloadedLocationType (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
            Long("[@TypeCode]", &R::m_TypeCode, In),
            Date("[@When]", &R::m_When, In),
        },
    };
    return table;
}

const ProcedureTable<CCallDeleteFromDbDownloaded>& CCallDeleteFromDbDownloaded::Table() {
    using R = CCallDeleteFromDbDownloaded;
    // The serial number is the only input, so a call cannot be narrowed to one country.
    static const ProcedureTable<R> table{
        "CCallDeleteFromDbDownloaded",
        "{? = CALL DeleteFromDbDownloaded (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
        },
    };
    return table;
}

const ProcedureTable<CCallDeleteFromLocationTypesDownloaded>&
CCallDeleteFromLocationTypesDownloaded::Table() {
    using R = CCallDeleteFromLocationTypesDownloaded;
    // As with CCallDeleteFromDbDownloaded, only the unit is named; a single location type cannot
    // be picked out.
    static const ProcedureTable<R> table{
        "CCallDeleteFromLocationTypesDownloaded",
        "{? = CALL DeleteFromLocationTypesDownloaded (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Text("[@SerialNumber]", &R::m_SerialNumber, 51, In),
        },
    };
    return table;
}

// Unlike the calls above, this one takes the IDs of the device and the country, so the caller has
// to know both before it runs.
const ProcedureTable<CCallUpdateDownloadedDatabase>& CCallUpdateDownloadedDatabase::Table() {
    using R = CCallUpdateDownloadedDatabase;
    // The first string is the class name and the second names the procedure in the database, which
    // here ends in 2. Renaming the class must leave the second string alone.
    static const ProcedureTable<R> table{
        "CCallUpdateDownloadedDatabase",
        "{? = CALL UpdateDownloadedDatabase2 (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Long("[@ID_Device]", &R::m_ID_Device, In),
            Long("[@ID_Country]", &R::m_ID_Country, In),
            Date("[@DownloadDateTime]", &R::m_DownloadDateTime, In),
            Int("[@hadmaps]", &R::m_hadmaps, In),
        },
    };
    return table;
}

const ProcedureTable<CCallGedOldestDb>& CCallGedOldestDb::Table() {
    using R = CCallGedOldestDb;
    // m_id_database travels both ways: its value is sent with the call and may be replaced by it,
    // so it is read only after Execute.
    static const ProcedureTable<R> table{
        "CCallGedOldestDb",
        "{? = CALL GedOldestDb (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Long("[@CountryCode]", &R::m_CountryCode, In),
            Long("[@id_database]", &R::m_id_database, InOut),
        },
    };
    return table;
}

const ProcedureTable<CCallInsertLocationDatabases>& CCallInsertLocationDatabases::Table() {
    using R = CCallInsertLocationDatabases;
    // The date comes before the country code here, the reverse of CCallUpdateDb2Download. m_id is
    // InOut and can bring a value back.
    static const ProcedureTable<R> table{
        "CCallInsertLocationDatabases",
        "{? = CALL InsertLocationDatabases (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Date("[@DateTimeIssued]", &R::m_DateTimeIssued, In),
            Long("[@CountryCode]", &R::m_CountryCode, In),
            Long("[@id]", &R::m_id, InOut),
        },
    };
    return table;
}

const ProcedureTable<CCallGetNumberOfDifferences>& CCallGetNumberOfDifferences::Table() {
    using R = CCallGetNumberOfDifferences;
    // The procedure's name has a prefix that the class name lacks. Its result comes back through
    // m_numDif, separate from m_RETURN_VALUE.
    static const ProcedureTable<R> table{
        "CCallGetNumberOfDifferences",
        "{? = CALL modemSrv_getNumberOfDifferences (",
        {
            ReturnValue(&R::m_RETURN_VALUE),
            Long("[@db1]", &R::m_db1, In),
            Long("[@db2]", &R::m_db2, In),
            Long("[@numDif]", &R::m_numDif, InOut),
        },
    };
    return table;
}
