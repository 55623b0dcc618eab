/*
 * Maps the result columns of each settings query to members of its class, so that moving to a row
 * makes the column values available as plain fields. The SQL is not in these tables: the opener
 * sets it separately, and its SELECT list has to supply the columns listed here. Each table is
 * built on first use and then shared by the instances of its class.
 */
#include "database/SettingsQueries.h"

using namespace recordset_fields;

const QueryTable<CSelectCountries>& CSelectCountries::Table() {
    using R = CSelectCountries;
    // Serves three statements that select the same nine columns in this order: all countries, one
    // country by id, and those a unit has not chosen. A column added here must be added to all
    // three.
    static const QueryTable<R> table{
        "CSelectCountries",
        {
            Long("[ID_Country]", &R::m_ID_Country),
            Text("[Name]", &R::m_Name, 255),
            Long("[Code]", &R::m_Code),
            Text("[PhoneNumberA]", &R::m_PhoneNumberA, 255),
            Text("[PhoneNumberB]", &R::m_PhoneNumberB, 255),
            Text("[DialupNumber]", &R::m_DialupNumber, 255),
            Text("[DialUpPrefix]", &R::m_DialUpPrefix, 255),
            Text("[InternationalDialCode]", &R::m_InternationalDialCode, 255),
            Text("[HomeCountryDialCode]", &R::m_HomeCountryDialCode, 255),
        },
    };
    return table;
}

const QueryTable<CSelectCountryDbToDownload>& CSelectCountryDbToDownload::Table() {
    using R = CSelectCountryDbToDownload;
    // The two columns come from different tables of a join: the code from Countries and the map
    // value from Db2Download.
    static const QueryTable<R> table{
        "CSelectCountryDbToDownload",
        {
            Long("[Code]", &R::m_Code),
            Long("[DownloadMaps]", &R::m_DownloadMaps),
        },
    };
    return table;
}

const QueryTable<CSelectLocaTypesFlagsToDownload>& CSelectLocaTypesFlagsToDownload::Table() {
    using R = CSelectLocaTypesFlagsToDownload;
    static const QueryTable<R> table{
        "CSelectLocaTypesFlagsToDownload",
        {
            Long("[Type_code]", &R::m_Type_code),
            Byte("[Warn]", &R::m_Warn),
        },
    };
    return table;
}

const QueryTable<CSelectRadarBandFlags>& CSelectRadarBandFlags::Table() {
    using R = CSelectRadarBandFlags;
    // Binary data is bound to a byte vector instead of text, so zero bytes inside the value do not
    // end it.
    static const QueryTable<R> table{
        "CSelectRadarBandFlags",
        {
            Binary("[RadarBandFlags]", &R::m_RadarBandFlags, 12),
        },
    };
    return table;
}

const QueryTable<CGetDateTimeFromTorvaIISettings>& CGetDateTimeFromTorvaIISettings::Table() {
    using R = CGetDateTimeFromTorvaIISettings;
    static const QueryTable<R> table{
        "CGetDateTimeFromTorvaIISettings",
        {
            Date("[DatabaseVersion]", &R::m_DatabaseVersion),
            Date("[LastUpdate]", &R::m_LastUpdate),
        },
    };
    return table;
}

const QueryTable<CSelectLocationTypes>& CSelectLocationTypes::Table() {
    using R = CSelectLocationTypes;
    // Shared by the full list of location types and the list of those a unit has not chosen; both
    // select these five columns in this order.
    static const QueryTable<R> table{
        "CSelectLocationTypes",
        {
            Long("[ID_Type]", &R::m_ID_Type),
            Long("[Type_code]", &R::m_Type_code),
            Text("[Name]", &R::m_Name, 255),
            Text("[Description]", &R::m_Description, 255),
            Long("[Multipoint]", &R::m_Multipoint),
        },
    };
    return table;
}
