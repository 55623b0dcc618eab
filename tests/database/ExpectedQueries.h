/*
 * Holds a table of query class names, each paired with the columns its result set is expected to
 * carry, so that a test can compare a class's bindings with it. A caller reaches the table through
 * one function, which builds it on first use and then hands out the same read-only list. An
 * entry's columns are a sequence and not a set: the statements return values by position, so two
 * columns swapped here would describe a different binding even with the same names. The statement
 * texts these columns belong to are kept apart, so a changed select list needs a change in both
 * places.
 */
#pragma once
// The query classes' columns as the server database's statements return
// them, in binding order.

#include "platform/odbc/BoundField.h"

#include <string>
#include <vector>

// One bound column as plain data. It is an aggregate with the members in the order name, kind,
// length, and the table's brace lists fill them by position, so reordering the members would break
// the initialisers or change their meaning.
struct ExpectedColumn {
    // The bracketed name as the class binds it, which need not be the name in the statement:
    // [Maps] also receives a column selected as HadMaps, and [SerialNumber] receives a function
    // result that has no name at all. Spellings such as [HightOnBidge] are part of the expected
    // value and must not be tidied.
    std::string name;
    // The kind decides how the value is fetched. Columns that look alike can differ in it:
    // [Message] is Binary in CSelectMess and CSelFir but LongBinary in CSelectMessage, and
    // [Multipoint] is Long, not Bool.
    platform::odbc::FieldKind kind;
    // The size limit of a variable-length column: 255 for Text, and a size chosen per column for
    // Binary, from 12 for [RadarBandFlags] up to 2097152 for the firmware columns. Fixed-size
    // kinds and LongBinary carry 0, which means that no limit is given here, not that the column
    // is empty.
    int maxLength;
};

// Ties a class to its columns. Several statements can share one entry when their select lists
// agree in order and type, as the three country statements do with the nine columns of
// CSelectCountries.
struct ExpectedQuery {
    // Identifies the entry. The list is a plain vector without an index, so a lookup by name has
    // to scan it, and nothing in it stops a name from being entered twice.
    std::string className;
    // The position in this vector is the position in the result row. In CCompareLocations, for
    // instance, [Data] is fourth and [HeadingData] fifth, both Binary with limit 8000, so only the
    // order tells them apart.
    std::vector<ExpectedColumn> columns;
};

// Being inline, the function can be included by several test sources and still share one table
// between them. The reference it returns stays valid until the program's static objects are
// destroyed, so callers need no copy.
inline const std::vector<ExpectedQuery>& ExpectedQueries() {
    using platform::odbc::FieldKind;
    // Built once, on the first call, and the language makes that first call thread-safe. Watch the
    // orders that differ between similar classes: CSelectGatsos takes [Longitude] before
    // [Latitude] while the other classes with both take latitude first, and it has [VariableSpeed]
    // second where CSelectSpecs has it fourth. CDeviceSettings qualifies its two [ID_Device]
    // columns with their tables, since the bare name would stand for both.
    static const std::vector<ExpectedQuery> queries{
        {"CSelectCountries",
         {
             {"[ID_Country]", FieldKind::Long, 0},
             {"[Name]", FieldKind::Text, 255},
             {"[Code]", FieldKind::Long, 0},
             {"[PhoneNumberA]", FieldKind::Text, 255},
             {"[PhoneNumberB]", FieldKind::Text, 255},
             {"[DialupNumber]", FieldKind::Text, 255},
             {"[DialUpPrefix]", FieldKind::Text, 255},
             {"[InternationalDialCode]", FieldKind::Text, 255},
             {"[HomeCountryDialCode]", FieldKind::Text, 255},
         }},
        {"CSelectCountryDbToDownload",
         {
             {"[Code]", FieldKind::Long, 0},
             {"[DownloadMaps]", FieldKind::Long, 0},
         }},
        {"CSelectLocaTypesFlagsToDownload",
         {
             {"[Type_code]", FieldKind::Long, 0},
             {"[Warn]", FieldKind::Byte, 0},
         }},
        {"CSelectRadarBandFlags",
         {
             {"[RadarBandFlags]", FieldKind::Binary, 12},
         }},
        {"CGetDateTimeFromTorvaIISettings",
         {
             {"[DatabaseVersion]", FieldKind::Date, 0},
             {"[LastUpdate]", FieldKind::Date, 0},
         }},
        {"CSelectLocationTypes",
         {
             {"[ID_Type]", FieldKind::Long, 0},
             {"[Type_code]", FieldKind::Long, 0},
             {"[Name]", FieldKind::Text, 255},
             {"[Description]", FieldKind::Text, 255},
             {"[Multipoint]", FieldKind::Long, 0},
         }},
        {"CSelectDownloadedLocations",
         {
             {"[Code]", FieldKind::Long, 0},
         }},
        {"CLocationDatabases",
         {
             {"[ID_Database]", FieldKind::Long, 0},
             {"[DateTimeIssued]", FieldKind::Date, 0},
             {"[ID_Country]", FieldKind::Long, 0},
             {"[Maps]", FieldKind::Int, 0},
         }},
        {"CCompareLocations",
         {
             {"[ID_Rec]", FieldKind::Long, 0},
             {"[ID_Database]", FieldKind::Long, 0},
             {"[ID_Location]", FieldKind::Long, 0},
             {"[Data]", FieldKind::Binary, 8000},
             {"[HeadingData]", FieldKind::Binary, 8000},
         }},
        {"CLocationsForDownload",
         {
             {"[Latitude]", FieldKind::Single, 0},
             {"[Longitude]", FieldKind::Single, 0},
             {"[SpeedZone]", FieldKind::Long, 0},
             {"[TarHeading]", FieldKind::Long, 0},
             {"[CountryCode]", FieldKind::Long, 0},
         }},
        {"CDeviceSettings",
         {
             {"[dbo].[Devices].[ID_Device]", FieldKind::Long, 0},
             {"[SerialNumber]", FieldKind::Text, 255},
             {"[Score]", FieldKind::Int, 0},
             {"[ID_Setting]", FieldKind::Long, 0},
             {"[dbo].[DeviceSettings].[ID_Device]", FieldKind::Long, 0},
             {"[ID_Country]", FieldKind::Long, 0},
             {"[Volume]", FieldKind::Int, 0},
             {"[GrnDay]", FieldKind::Int, 0},
             {"[RedDay]", FieldKind::Int, 0},
             {"[AmberDay]", FieldKind::Int, 0},
             {"[GrnNight]", FieldKind::Int, 0},
             {"[RedNight]", FieldKind::Int, 0},
             {"[AmberNight]", FieldKind::Int, 0},
             {"[Dawn]", FieldKind::Int, 0},
             {"[Dusk]", FieldKind::Int, 0},
             {"[TestProg]", FieldKind::Int, 0},
             {"[CountDown]", FieldKind::Int, 0},
             {"[Sats]", FieldKind::Int, 0},
             {"[Packet]", FieldKind::Int, 0},
             {"[Range]", FieldKind::Int, 0},
             {"[SpeedSensitive]", FieldKind::Int, 0},
             {"[TopSpeed]", FieldKind::Int, 0},
             {"[Use9]", FieldKind::Int, 0},
             {"[Stolen]", FieldKind::Int, 0},
             {"[NextUser]", FieldKind::Int, 0},
             {"[UserMax]", FieldKind::Int, 0},
             {"[DateStamp]", FieldKind::Int, 0},
             {"[PacketSize]", FieldKind::Int, 0},
             {"[LastUpdate]", FieldKind::Date, 0},
             {"[UpdatedBy]", FieldKind::Text, 255},
             {"[UpdatePurpose]", FieldKind::Text, 255},
             {"[UpdateCounter]", FieldKind::Long, 0},
             {"[Euro]", FieldKind::Int, 0},
             {"[RadarMuteSpeed]", FieldKind::Int, 0},
             {"[StealthSpeed]", FieldKind::Int, 0},
             {"[X_Threshold]", FieldKind::Int, 0},
             {"[K_Threshold]", FieldKind::Int, 0},
             {"[Ka_Threshold]", FieldKind::Int, 0},
             {"[X_Band]", FieldKind::Int, 0},
             {"[X_BandSound]", FieldKind::Int, 0},
             {"[K_Band]", FieldKind::Int, 0},
             {"[K_BandSound]", FieldKind::Int, 0},
             {"[Ka_Band]", FieldKind::Int, 0},
             {"[Ka_BandSound]", FieldKind::Int, 0},
             {"[Firmware]", FieldKind::Int, 0},
             {"[PhoneA]", FieldKind::Text, 255},
             {"[PhoneB]", FieldKind::Text, 255},
             {"[CountryCode]", FieldKind::Long, 0},
         }},
        {"CSunrise",
         {
             {"[ID_Sunrise]", FieldKind::Long, 0},
             {"[DayOfYear]", FieldKind::Long, 0},
             {"[Sunrise]", FieldKind::Long, 0},
             {"[Sunset]", FieldKind::Long, 0},
         }},
        {"CSelectMess",
         {
             {"[Message]", FieldKind::Binary, 9608},
         }},
        {"CSelFir",
         {
             {"[ID_Rec]", FieldKind::Long, 0},
             {"[ID_Country]", FieldKind::Long, 0},
             {"[DeviceType]", FieldKind::Long, 0},
             {"[Version]", FieldKind::Single, 0},
             {"[Data]", FieldKind::Binary, 2097152},
             {"[Message]", FieldKind::Binary, 2097152},
         }},
        {"CSelectMessage",
         {
             {"[Message]", FieldKind::LongBinary, 0},
         }},
        {"CSelectLocForDev",
         {
             {"[ID_DevType]", FieldKind::Long, 0},
             {"[ID_Type]", FieldKind::Long, 0},
             {"[Multipoint]", FieldKind::Long, 0},
         }},
        {"CSelectSnWithPCB",
         {
             {"[SerialNumber]", FieldKind::Text, 255},
         }},
        {"CTorvaBusLocations",
         {
             {"[Latitude]", FieldKind::Single, 0},
             {"[Longitude]", FieldKind::Single, 0},
             {"[HeadToTarMax]", FieldKind::Long, 0},
             {"[HeadToTarMin]", FieldKind::Long, 0},
             {"[WidthOnBridge]", FieldKind::Single, 0},
             {"[HightOnBidge]", FieldKind::Single, 0},
             {"[WeightOnBridge]", FieldKind::Single, 0},
             {"[WidthUnderBridge]", FieldKind::Single, 0},
             {"[HightUnderBridge]", FieldKind::Single, 0},
         }},
        {"CSelectGatsos",
         {
             {"[ID_Location]", FieldKind::Long, 0},
             {"[VariableSpeed]", FieldKind::Bool, 0},
             {"[Description]", FieldKind::Text, 255},
             {"[SpeedZone]", FieldKind::Long, 0},
             {"[TarHeading]", FieldKind::Long, 0},
             {"[HeadToTarMax]", FieldKind::Long, 0},
             {"[HeadToTarMin]", FieldKind::Long, 0},
             {"[TarHeading1]", FieldKind::Long, 0},
             {"[HeadToTarMax1]", FieldKind::Long, 0},
             {"[HeadToTarMin1]", FieldKind::Long, 0},
             {"[Longitude]", FieldKind::Single, 0},
             {"[Latitude]", FieldKind::Single, 0},
         }},
        {"CSelectSpecs",
         {
             {"[ID_Location]", FieldKind::Long, 0},
             {"[Description]", FieldKind::Text, 255},
             {"[SpeedZone]", FieldKind::Long, 0},
             {"[VariableSpeed]", FieldKind::Bool, 0},
             {"[TarHeading]", FieldKind::Long, 0},
             {"[HeadToTarMax]", FieldKind::Long, 0},
             {"[HeadToTarMin]", FieldKind::Long, 0},
         }},
        {"CSelectRoads",
         {
             {"[ID_Road]", FieldKind::Long, 0},
             {"[Start_Latitude]", FieldKind::Single, 0},
             {"[Start_Longitude]", FieldKind::Single, 0},
             {"[Name]", FieldKind::Text, 255},
             {"[ID_RoadType]", FieldKind::Long, 0},
         }},
        {"CSelectLegs",
         {
             {"[Latitude]", FieldKind::Single, 0},
             {"[Longitude]", FieldKind::Single, 0},
         }},
        {"CSelectPeriods",
         {
             {"[From]", FieldKind::Date, 0},
             {"[To]", FieldKind::Date, 0},
             {"[weekdaysOnly]", FieldKind::Bool, 0},
         }},
        {"CSelectTimes",
         {
             {"[StartTime]", FieldKind::Text, 255},
             {"[EndTime]", FieldKind::Text, 255},
         }},
    };
    return queries;
}
