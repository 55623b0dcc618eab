/*
 * Supplies the SQL text and the column bindings for the device link's queries. Each class hands
 * out a static table, built on the first call and shared by its objects, that pairs column names
 * with the members a fetched row fills. The SQL comes from one of two places: the ServerQuery
 * classes build it in GetDefaultSQL, while the StatementQuery classes run a statement held in the
 * object. A change to a SELECT list therefore needs the same change in the table and in the
 * members.
 */
#include "database/DeviceQueries.h"

#include "platform/text/StringFormat.h"

using namespace recordset_fields;

// m_nDefaultType is inherited, so it can only be set in the body, once the base has been
// constructed.
CDeviceSettings::CDeviceSettings(platform::odbc::OdbcConnection* database) : ServerQuery(database) {
    m_nDefaultType = dynaset;
}

// The text stops after the joins, with no WHERE, which leaves room for the opener's filter.
// Because the joins are inner, a device without a settings row, or with settings whose country is
// not in Countries, yields no row at all.
std::string CDeviceSettings::GetDefaultSQL() const {
    return "SELECT d.ID_Device, d.SerialNumber, d.Score, ds.ID_Setting, ds.ID_Device, ds.ID_Country, "
           "ds.Volume, "
           "ds.GrnDay, ds.RedDay, ds.AmberDay, ds.GrnNight, ds.RedNight, ds.AmberNight, ds.Dawn, ds.Dusk, "
           "ds.TestProg, ds.CountDown, ds.Sats, ds.Packet, ds.Range, ds.SpeedSensitive, ds.TopSpeed, "
           "ds.Use9, "
           "ds.Stolen, ds.NextUser, ds.UserMax, ds.DateStamp, ds.PacketSize, ds.LastUpdate, ds.UpdatedBy, "
           "ds.UpdatePurpose, ds.UpdateCounter, ds.Euro, ds.RadarMuteSpeed, ds.StealthSpeed, ds.X_Threshold, "
           "ds.K_Threshold, ds.Ka_Threshold, ds.X_Band, ds.X_BandSound, ds.K_Band, ds.K_BandSound, "
           "ds.Ka_Band, "
           "ds.Ka_BandSound, ds.Firmware, ds.PhoneA, ds.PhoneB, c.Code AS CountryCode FROM Devices d INNER "
           "JOIN "
           "DeviceSettings ds ON d.ID_Device = ds.ID_Device INNER JOIN Countries c ON ds.ID_Country = "
           "c.ID_Country";
}

// The entries stand in the order of the SELECT list; keep the two in step when adding a column.
// ID_Device is selected twice, once from each table, so the entries carry the table name and fill
// m_ID_Device and m_ID_Device2. The joined country's Code arrives under its alias CountryCode.
const QueryTable<CDeviceSettings>& CDeviceSettings::Table() {
    using R = CDeviceSettings;
    static const QueryTable<R> table{
        "CDeviceSettings",
        {
            Long("[dbo].[Devices].[ID_Device]", &R::m_ID_Device),
            Text("[SerialNumber]", &R::m_SerialNumber, 255),
            Int("[Score]", &R::m_Score),
            Long("[ID_Setting]", &R::m_ID_Setting),
            Long("[dbo].[DeviceSettings].[ID_Device]", &R::m_ID_Device2),
            Long("[ID_Country]", &R::m_ID_Country),
            Int("[Volume]", &R::m_Volume),
            Int("[GrnDay]", &R::m_GrnDay),
            Int("[RedDay]", &R::m_RedDay),
            Int("[AmberDay]", &R::m_AmberDay),
            Int("[GrnNight]", &R::m_GrnNight),
            Int("[RedNight]", &R::m_RedNight),
            Int("[AmberNight]", &R::m_AmberNight),
            Int("[Dawn]", &R::m_Dawn),
            Int("[Dusk]", &R::m_Dusk),
            Int("[TestProg]", &R::m_TestProg),
            Int("[CountDown]", &R::m_CountDown),
            Int("[Sats]", &R::m_Sats),
            Int("[Packet]", &R::m_Packet),
            Int("[Range]", &R::m_Range),
            Int("[SpeedSensitive]", &R::m_SpeedSensitive),
            Int("[TopSpeed]", &R::m_TopSpeed),
            Int("[Use9]", &R::m_Use9),
            Int("[Stolen]", &R::m_Stolen),
            Int("[NextUser]", &R::m_NextUser),
            Int("[UserMax]", &R::m_UserMax),
            Int("[DateStamp]", &R::m_DateStamp),
            Int("[PacketSize]", &R::m_PacketSize),
            Date("[LastUpdate]", &R::m_LastUpdate),
            Text("[UpdatedBy]", &R::m_UpdatedBy, 255),
            Text("[UpdatePurpose]", &R::m_UpdatePurpose, 255),
            Long("[UpdateCounter]", &R::m_UpdateCounter),
            Int("[Euro]", &R::m_Euro),
            Int("[RadarMuteSpeed]", &R::m_RadarMuteSpeed),
            Int("[StealthSpeed]", &R::m_StealthSpeed),
            Int("[X_Threshold]", &R::m_X_Threshold),
            Int("[K_Threshold]", &R::m_K_Threshold),
            Int("[Ka_Threshold]", &R::m_Ka_Threshold),
            Int("[X_Band]", &R::m_X_Band),
            Int("[X_BandSound]", &R::m_X_BandSound),
            Int("[K_Band]", &R::m_K_Band),
            Int("[K_BandSound]", &R::m_K_BandSound),
            Int("[Ka_Band]", &R::m_Ka_Band),
            Int("[Ka_BandSound]", &R::m_Ka_BandSound),
            Int("[Firmware]", &R::m_Firmware),
            Text("[PhoneA]", &R::m_PhoneA, 255),
            Text("[PhoneB]", &R::m_PhoneB, 255),
            Long("[CountryCode]", &R::m_CountryCode),
        },
    };
    return table;
}

// A bare table name instead of a SELECT; the columns to read are those listed in the table below.
std::string CSunrise::GetDefaultSQL() const {
    return "[dbo].[Sunrise]";
}

const QueryTable<CSunrise>& CSunrise::Table() {
    using R = CSunrise;
    static const QueryTable<R> table{
        "CSunrise",
        {
            Long("[ID_Sunrise]", &R::m_ID_Sunrise),
            Long("[DayOfYear]", &R::m_DayOfYear),
            Long("[Sunrise]", &R::m_Sunrise),
            Long("[Sunset]", &R::m_Sunset),
        },
    };
    return table;
}

// The class brings no statement of its own, so the opener supplies one, and its result needs a
// column called Message. The binding gives 9608 as the column's size.
const QueryTable<CSelectMess>& CSelectMess::Table() {
    using R = CSelectMess;
    static const QueryTable<R> table{
        "CSelectMess",
        {
            Binary("[Message]", &R::m_Message, 9608),
        },
    };
    return table;
}

CSelFir::CSelFir(platform::odbc::OdbcConnection* database) : ServerQuery(database) {
    m_nDefaultType = dynaset;
}

// Without a filter this selects every firmware row, each with two binary columns that may be
// large.
std::string CSelFir::GetDefaultSQL() const {
    return "select ID_Rec, ID_Country, DeviceType, Version, Data, Message from Firmware";
}

// Data and Message are each bound with a size of 2097152 bytes, which is 2 MiB. Version is single
// precision and cannot hold a value such as 2.3 exactly, which is why the firmware filter compares
// within 0.01 instead of testing for equality.
const QueryTable<CSelFir>& CSelFir::Table() {
    using R = CSelFir;
    static const QueryTable<R> table{
        "CSelFir",
        {
            Long("[ID_Rec]", &R::m_ID_Rec),
            Long("[ID_Country]", &R::m_ID_Country),
            Long("[DeviceType]", &R::m_DeviceType),
            Single("[Version]", &R::m_Version),
            Binary("[Data]", &R::m_Data, 2097152),
            Binary("[Message]", &R::m_Message, 2097152),
        },
    };
    return table;
}

// Reads a column of the same name as CSelectMess does, but through LongBinary, which is given no
// size here.
const QueryTable<CSelectMessage>& CSelectMessage::Table() {
    using R = CSelectMessage;
    static const QueryTable<R> table{
        "CSelectMessage",
        {
            LongBinary("[Message]", &R::m_Message),
        },
    };
    return table;
}

// The number is written into the text when this is called, so m_PCBSerialNumber must be set before
// the query is opened: 1234 ends the text with '1234', and an object left at its default searches
// for '0'. The number stands in quotes because it is compared as text.
std::string CSelectSnWithPCB::GetDefaultSQL() const {
    return platform::formatString(
        "SELECT dbo.formatSerialNumber ( Devices.SerialNumber ) FROM Devices INNER JOIN TorvaIISettings ON "
        "Devices.ID_Device = TorvaIISettings.ID_Device WHERE (TorvaIISettings.PcbSerialNumber = '%u' )",
        m_PCBSerialNumber);
}

const QueryTable<CSelectSnWithPCB>& CSelectSnWithPCB::Table() {
    using R = CSelectSnWithPCB;
    static const QueryTable<R> table{
        "CSelectSnWithPCB",
        {
            Text("[SerialNumber]", &R::m_SerialNumber, 255),
        },
    };
    return table;
}

// The statement is set at construction, so the object can be opened without further preparation.
// The inner join drops a LocForEachDev row whose ID_Type has no match in Types; the others gain
// that type's Multipoint value.
CSelectLocForDev::CSelectLocForDev(platform::odbc::OdbcConnection* database) : StatementQuery(database) {
    m_strSQL =
        "SELECT lfed.ID_DevType, lfed.ID_Type, Types.Multipoint FROM LocForEachDev lfed INNER JOIN Types ON "
        "lfed.ID_Type = Types.ID_Type";
}

const QueryTable<CSelectLocForDev>& CSelectLocForDev::Table() {
    using R = CSelectLocForDev;
    static const QueryTable<R> table{
        "CSelectLocForDev",
        {
            Long("[ID_DevType]", &R::m_ID_DevType),
            Long("[ID_Type]", &R::m_ID_Type),
            Long("[Multipoint]", &R::m_Multipoint),
        },
    };
    return table;
}
