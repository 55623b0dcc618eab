/*
 * Pins SQL texts as constants, so that a test can compare what the program sends with a fixed
 * string. Most are printf-style templates, and their placeholders must be filled in the order in
 * which they stand; a few are bare filter conditions without a SELECT. The constants ending in S1
 * to S8 are the steps of a comparison between what a unit has downloaded and what it should have
 * now: S1 to S4 find types and databases, S5 to S8 fetch locations. Where a step has a Plain and a
 * KeepAlive text, the two ask for the same rows and differ in their aliases.
 */
#pragma once
// The statements of the query classes and of the location-data reader as the
// server database expects them, byte for byte.

namespace expected_statements {

// The adjacent literals join without a gap, so a word may be cut at a line end, as
// InternationalDialCode is here. A space added at such a break would change the statement. CODE in
// capitals is part of the text as well.
inline constexpr const char kAllCountries[] =
    "SELECT ID_Country, Name, Code, PhoneNumberA, PhoneNumberB, DialupNumber, DialUpPrefix, Int"
    "ernationalDialCode, HomeCountryDialCode FROM dbo.Countries ORDER BY CODE";
// Looks up by the key ID_Country and not by Code. The two differ: the reader's tests use country
// 13, whose code is 3.
inline constexpr const char kCountryById[] =
    "SELECT ID_Country, Name, Code, PhoneNumberA, PhoneNumberB, DialupNumber, DialUpPrefix, Int"
    "ernationalDialCode, HomeCountryDialCode FROM dbo.Countries WHERE (ID_Country = %u)";
// The subquery lists the countries tied to the unit in Db2Download, and NOT IN keeps the rest. A
// unit without choices, or an unknown serial number, gives an empty subquery and therefore every
// country. The number is set into a text literal, so 42 becomes N'42'.
inline constexpr const char kCountriesNotChosen[] =
    "SELECT ID_Country, Name, Code, PhoneNumberA, PhoneNumberB, DialupNumber, DialUpPrefix, Int"
    "ernationalDialCode, HomeCountryDialCode FROM Countries WHERE (NOT (ID_Country IN (SELECT D"
    "b2Download.ID_Country FROM Db2Download INNER JOIN Devices ON Db2Download.ID_Device = Devic"
    "es.ID_Device WHERE (Devices.SerialNumber = N'%u')))) ORDER BY Code";
// The blank after Type_code and the spelling By are part of the expected text; trimming the end
// would make a byte comparison fail.
inline constexpr const char kAllLocationTypes[] =
    "SELECT ID_Type, Type_code, Name, Description, Multipoint FROM Types ORDER By Type_code ";
// Same exclusion as for the countries, with LocationTypes2Download as the table of choices. The
// subquery matches on the key ID_Type, while the result is sorted by Type_code.
inline constexpr const char kLocationTypesNotChosen[] =
    "SELECT ID_Type, Type_code, Name, Description, Multipoint FROM Types WHERE (NOT (ID_Type IN"
    " (SELECT ld.ID_Type FROM LocationTypes2Download ld INNER JOIN Devices d ON ld.ID_Device = "
    "d.ID_Device WHERE (d.SerialNumber = N'%u')))) ORDER BY Type_code";
// Takes the device key, not the serial number. The join swaps the stored country key for the
// country's code, so a choice whose country has no row in Countries does not appear.
inline constexpr const char kCountryDbToDownload[] =
    "SELECT TOP 100 PERCENT c.Code, d.DownloadMaps FROM Db2Download d INNER JOIN Countries c ON"
    " d.ID_Country = c.ID_Country WHERE (d.ID_Device = %u) ORDER BY c.Code";
// Type_code comes from Types and Warn from the unit's own choice row, so the same type can carry a
// different Warn for another unit. TOP 100 PERCENT drops no rows.
inline constexpr const char kLocaTypesFlagsToDownload[] =
    "SELECT TOP 100 PERCENT Types.Type_code, LocationTypes2Download.Warn FROM LocationTypes2Dow"
    "nload INNER JOIN Types ON LocationTypes2Download.ID_Type = Types.ID_Type WHERE (LocationTy"
    "pes2Download.ID_Device = %u) ORDER BY Types.Type_code";
// Selects the settings row by the device it belongs to; the next statement reads the same table by
// the row's own key, so their arguments are not interchangeable.
inline constexpr const char kRadarBandFlags[] =
    "SELECT RadarBandFlags FROM TorvaIISettings WHERE ID_Device = %u";
// The argument is ID_TorvaIISetting. Passing a device key here would read another unit's row
// wherever the two numbers differ.
inline constexpr const char kSettingsDates[] =
    "SELECT DatabaseVersion, LastUpdate FROM dbo.TorvaIISettings WHERE (ID_TorvaIISetting = %u)";
// Has no placeholders: the status code 10 and the device type 5 are fixed in the text. Positions
// are joined without grouping, so a location with three positions yields three rows with the same
// speed zone and heading.
inline constexpr const char kLocationsForDownload[] =
    "SELECT p.Latitude, p.Longitude, l.SpeedZone, l.TarHeading, c.Code AS CountryCode FROM Loca"
    "tions l INNER JOIN Positions p ON l.ID_Location = p.ID_Location INNER JOIN Types ON l.ID_T"
    "ype = Types.ID_Type INNER JOIN LocationStatus ON l.ID_LocationStatus = LocationStatus.ID_L"
    "ocationStatus INNER JOIN Countries c ON l.ID_Country = c.ID_Country WHERE (LocationStatus."
    "Code = 10) AND (Types.Type_code IN (SELECT Types.Type_code FROM LocForEachDev INNER JOIN T"
    "ypes ON LocForEachDev.ID_Type = Types.ID_Type WHERE (LocForEachDev.ID_DevType = 5)))";
// Has no WHERE of its own and returns every device that has settings. The join makes the first and
// fifth columns equal, yet both are selected because both are bound. An inner join to Countries
// also means that settings without a matching country are left out.
inline constexpr const char kDeviceSettings[] =
    "SELECT d.ID_Device, d.SerialNumber, d.Score, ds.ID_Setting, ds.ID_Device, ds.ID_Country, d"
    "s.Volume, ds.GrnDay, ds.RedDay, ds.AmberDay, ds.GrnNight, ds.RedNight, ds.AmberNight, ds.D"
    "awn, ds.Dusk, ds.TestProg, ds.CountDown, ds.Sats, ds.Packet, ds.Range, ds.SpeedSensitive, "
    "ds.TopSpeed, ds.Use9, ds.Stolen, ds.NextUser, ds.UserMax, ds.DateStamp, ds.PacketSize, ds."
    "LastUpdate, ds.UpdatedBy, ds.UpdatePurpose, ds.UpdateCounter, ds.Euro, ds.RadarMuteSpeed, "
    "ds.StealthSpeed, ds.X_Threshold, ds.K_Threshold, ds.Ka_Threshold, ds.X_Band, ds.X_BandSoun"
    "d, ds.K_Band, ds.K_BandSound, ds.Ka_Band, ds.Ka_BandSound, ds.Firmware, ds.PhoneA, ds.Phon"
    "eB, c.Code AS CountryCode FROM Devices d INNER JOIN DeviceSettings ds ON d.ID_Device = ds."
    "ID_Device INNER JOIN Countries c ON ds.ID_Country = c.ID_Country";
// Keyed by the message's own ID_Message, so at most one row is expected if that key is unique.
inline constexpr const char kKtMessage[] = "select Message from KtMessages where ID_Message = %u";
// The message is stored in the settings row, but the caller knows the serial number, so the join
// through Devices turns one into the other.
inline constexpr const char kUnitMessage[] =
    "SELECT TorvaIISettings.Message AS Message FROM TorvaIISettings INNER JOIN Devices ON Torva"
    "IISettings.ID_Device = Devices.ID_Device WHERE (Devices.SerialNumber = N'%u')";
// Here the number is the country's Code, unlike kCountryById, which takes ID_Country.
inline constexpr const char kCountryMessage[] = "select Message from Countries where Code = %u";
// Reads all firmware rows, both large binary columns included, unless a condition such as
// kFirmwareFilter narrows it.
inline constexpr const char kFirmware[] =
    "select ID_Rec, ID_Country, DeviceType, Version, Data, Message from Firmware";
// Returns one row for each pairing of device type and location type, in no promised order.
// Multipoint belongs to the type and so repeats for each device type that has it.
inline constexpr const char kLocForDev[] =
    "SELECT lfed.ID_DevType, lfed.ID_Type, Types.Multipoint FROM LocForEachDev lfed INNER JOIN "
    "Types ON lfed.ID_Type = Types.ID_Type";
// The double blank before l.HeadToTarMax and the column spellings HightOnBidge and
// HightUnderBridge belong to the text. The type test uses the key, l.ID_Type = 19, where
// kLocationsForDownload compares Type_code; a location needs a SpecialProperties row to appear at
// all.
inline constexpr const char kTorvaBusLocations[] =
    "SELECT p.Latitude, p.Longitude,  l.HeadToTarMax, l.HeadToTarMin, sp.WidthOnBridge, sp.High"
    "tOnBidge, sp.WeightOnBridge, sp.WidthUnderBridge, sp.HightUnderBridge FROM Locations l INN"
    "ER JOIN Positions p ON l.ID_Location = p.ID_Location INNER JOIN SpecialProperties sp ON l."
    "ID_Location = sp.ID_Location INNER JOIN LocationStatus ls ON l.ID_LocationStatus = ls.ID_L"
    "ocationStatus WHERE (ls.Code = 10) AND (l.ID_Type = 19)";
// The result is the return value of a server function and has no column name, so it can only be
// picked up by position. Unlike the other serial number tests, the literal has no N prefix, and a
// blank stands before the closing bracket.
inline constexpr const char kSnWithPCB[] =
    "SELECT dbo.formatSerialNumber ( Devices.SerialNumber ) FROM Devices INNER JOIN TorvaIISett"
    "ings ON Devices.ID_Device = TorvaIISettings.ID_Device WHERE (TorvaIISettings.PcbSerialNumb"
    "er = '%u' )";
// Grouping by the location reduces several positions to one row, and the coordinates need an
// aggregate because they are not among the grouped columns. The arguments are the type's key, then
// the country's code. The newlines inside the text are compared too, the last one included.
inline constexpr const char kGatsos[] =
    "SELECT l.ID_Location, l.VariableSpeed, l.Description, l.SpeedZone, l.TarHeading, l.HeadToT"
    "arMax,\nl.HeadToTarMin, l.TarHeading1, l.HeadToTarMax1, l.HeadToTarMin1,\nMAX(p.Longitude)"
    " AS Longitude, MAX(p.Latitude) AS Latitude\nFROM Locations l\nINNER JOIN Countries c ON l."
    "ID_Country = c.ID_Country\nINNER JOIN Positions p ON l.ID_Location = p.ID_Location\nINNER "
    "JOIN Types t ON l.ID_Type = t.ID_Type\nINNER JOIN LocationStatus ls ON l.ID_LocationStatus"
    " = ls.ID_LocationStatus\nWHERE (t.ID_Type = %u) AND (c.Code = %u) AND (ls.Code = 10)\nGROU"
    "P BY l.ID_Location, l.VariableSpeed, l.Description, l.SpeedZone, l.TarHeading, l.HeadToTar"
    "Max, l.HeadToTarMin\n, l.TarHeading1, l.HeadToTarMax1, l.HeadToTarMin1\n";
// Selects no coordinates, but the join with Positions still matters: a location without a position
// is left out, and GROUP BY folds the repeats that several positions cause. The country code is
// printed with %d here and with %u in kGatsos.
inline constexpr const char kSpecs[] =
    "SELECT l.ID_Location, l.Description, l.SpeedZone, l.VariableSpeed, l.TarHeading, l.HeadToT"
    "arMax, l.HeadToTarMin\nFROM Locations l\nINNER JOIN Countries c ON l.ID_Country = c.ID_Cou"
    "ntry\nINNER JOIN Positions p ON l.ID_Location = p.ID_Location\nINNER JOIN Types t ON l.ID_"
    "Type = t.ID_Type\nINNER JOIN LocationStatus ls ON l.ID_LocationStatus = ls.ID_LocationStat"
    "us\nWHERE (t.ID_Type = %u) AND (c.Code = %d) AND (ls.Code = 10)\nGROUP BY l.ID_Location, l"
    ".Description, l.SpeedZone, l.VariableSpeed,\nl.TarHeading, l.HeadToTarMax, l.HeadToTarMin"
    "\n";
// Joining points and leg properties repeats a road once per matching leg, and GROUP BY brings it
// back to one row. A road with no leg of the given type is not returned. The location comes first,
// the leg type second.
inline constexpr const char kRoads[] =
    "SELECT Road.ID_Road, Road.Start_Latitude, Road.Start_Longitude, Road.Name, Road.ID_RoadTyp"
    "e FROM RoadMaps INNER JOIN Road ON RoadMaps.ID_RoadMap = Road.ID_RoadMap INNER JOIN Point "
    "ON Road.ID_Road = Point.ID_Road INNER JOIN LegProperties ON Point.ID_Point = LegProperties"
    ".ID_Point WHERE (RoadMaps.ID_Location = %u) AND (LegProperties.Type = %u) GROUP BY Road.ID"
    "_Road, Road.Start_Latitude, Road.Start_Longitude, Road.Name, Road.ID_RoadType";
// Seq gives the points in their order along the road. Without ORDER BY the server may return them
// in any order, and joining them up would draw a different line.
inline constexpr const char kLegs[] =
    "SELECT Latitude, Longitude FROM Point WHERE (ID_Road = %u) ORDER BY Seq";
// Leaves out periods that have ended by the server's clock but keeps those still to come, earliest
// start first. From and to are reserved words in SQL, hence the brackets.
inline constexpr const char kPeriods[] =
    "SELECT p.[from] , p.[to] , lp.weekdaysOnly\nFROM LocPer lp\nINNER JOIN Periods p\nON lp.ID"
    "_Period = p.ID_Period\nWHERE (lp.ID_Location = %u) AND (p.[To] >= GETDATE())\nORDER BY p.["
    "From]\n";
// Applies no date test and asks for no order, so the caller gets every time span of the location
// in whatever order the server chooses.
inline constexpr const char kTimes[] =
    "SELECT tp.[startTime] , tp.[endTime] \nFROM LocTime lt\nINNER JOIN TimePeriods tp\nON lt.I"
    "D_timePeriod = tp.tpid\nWHERE (lt.ID_Location = %u)\n";
// A condition only, to go with a SELECT on Firmware. Version is read as a single-precision number,
// for which a test of equality is unreliable, so a difference below 0.01 counts as a match: for
// 2.3 the text reads ABS(Version - 2.3) < 0.01, which accepts 2.3 and rejects 2.4.
inline constexpr const char kFirmwareFilter[] =
    "(ABS(Version - %.1f) < 0.01) AND (DeviceType = %u) AND (ID_Country = %d)";
// The column stands without a table prefix, which works in a join only while a single table in it
// has a SerialNumber.
inline constexpr const char kDeviceSettingsFilter[] = "SerialNumber = N'%u'";
// The day arrives as ready-made text and is inserted without quotes, so it must already be a
// number in SQL terms.
inline constexpr const char kSunriseFilter[] = "DayOfYear = %s";
// S1 lists the type codes recorded as downloaded to the unit, in ascending order. The second table
// holds the unit's current choices; this one holds what it already has.
inline constexpr const char kPlainS1[] =
    "SELECT Types.Type_code AS Code FROM LocationTypesDownloaded ltd INNER JOIN Types ON ltd.ID"
    "_Type = Types.ID_Type INNER JOIN Devices d ON ltd.ID_Device = d.ID_Device WHERE (d.SerialN"
    "umber = N'%u') ORDER BY Types.Type_code";
// Asks the same as kPlainS1 with full table names instead of ltd and d. The server would answer
// both alike, but a comparison of texts would not, so each needs its own constant.
inline constexpr const char kKeepAliveS1[] =
    "SELECT Types.Type_code AS Code FROM LocationTypesDownloaded INNER JOIN Types ON LocationTy"
    "pesDownloaded.ID_Type = Types.ID_Type INNER JOIN Devices ON LocationTypesDownloaded.ID_Dev"
    "ice = Devices.ID_Device WHERE (Devices.SerialNumber = N'%u') ORDER BY Types.Type_code";
// S2 finds the newest database for each country the unit has chosen. LOCDBS takes the latest issue
// time per country, and DB2DOW supplies the choices with their maps flag. The date returned is the
// server's current time from GETDATE, not the issue time. With databases 1 (January) and 2 (June)
// for country 13, the answer is database 2.
inline constexpr const char kBothS2[] =
    "SELECT ld.ID_Database, DB2DOW.DateTimeIssued, DB2DOW.ID_Country, DB2DOW.Maps FROM Location"
    "Databases ld INNER JOIN (SELECT ID_Country, MAX(DateTimeIssued) AS DateTimeIssued FROM Loc"
    "ationDatabases ld GROUP BY ID_Country) LOCDBS ON ld.DateTimeIssued = LOCDBS.DateTimeIssued"
    " INNER JOIN (SELECT GETDATE() AS DateTimeIssued, ld.ID_Country, dd.DownloadMaps AS Maps FR"
    "OM Db2Download dd INNER JOIN Devices d ON dd.ID_Device = d.ID_Device INNER JOIN LocationDa"
    "tabases ld ON dd.ID_Country = ld.ID_Country WHERE (d.SerialNumber = N'%u') GROUP BY ld.ID_"
    "Country, dd.DownloadMaps) DB2DOW ON LOCDBS.ID_Country = DB2DOW.ID_Country";
// S3 works out which database the unit holds now, since DbDownloaded records only when it was
// fetched: the latest one issued no later than that moment. For a download on 1 March and issues
// on 1 January and 1 June, that is the January one. The date returned is the issue date. The
// serial number is needed twice.
inline constexpr const char kPlainS3[] =
    "SELECT LocationDatabases.ID_Database, LocationDatabases.DateTimeIssued, DBDOWNL.ID_Country"
    ", DBDOWNL.Maps FROM LocationDatabases INNER JOIN (SELECT MAX(LocationDatabases.DateTimeIss"
    "ued) AS DateTimeIssued, LocationDatabases.ID_Country FROM LocationDatabases INNER JOIN (SE"
    "LECT dbdl.ID_Country, dbdl.DateTime AS DateTimeIssued, dbdl.HadMaps AS Maps FROM DbDownloa"
    "ded dbdl INNER JOIN Devices d ON dbdl.ID_Device = d.ID_Device WHERE (d.SerialNumber = N'%u"
    "')) DERIVEDTBL ON LocationDatabases.DateTimeIssued <= DERIVEDTBL.DateTimeIssued GROUP BY L"
    "ocationDatabases.ID_Country) DBGEN ON LocationDatabases.DateTimeIssued = DBGEN.DateTimeIss"
    "ued INNER JOIN (SELECT dbdl.ID_Country, dbdl.DateTime AS DateTimeIssued, dbdl.HadMaps AS M"
    "aps FROM DbDownloaded dbdl INNER JOIN Devices d ON dbdl.ID_Device = d.ID_Device WHERE (d.S"
    "erialNumber = N'%u')) DBDOWNL ON LocationDatabases.ID_Country = DBDOWNL.ID_Country";
// The unaliased form of kPlainS3, which also takes the same serial number twice.
inline constexpr const char kKeepAliveS3[] =
    "SELECT LocationDatabases.ID_Database, LocationDatabases.DateTimeIssued, DBDOWNL.ID_Country"
    ", DBDOWNL.Maps FROM LocationDatabases INNER JOIN (SELECT MAX(LocationDatabases.DateTimeIss"
    "ued) AS DateTimeIssued, LocationDatabases.ID_Country FROM LocationDatabases INNER JOIN (SE"
    "LECT DbDownloaded.ID_Country, DbDownloaded.DateTime AS DateTimeIssued, DbDownloaded.HadMap"
    "s AS Maps FROM DbDownloaded INNER JOIN Devices ON DbDownloaded.ID_Device = Devices.ID_Devi"
    "ce WHERE (Devices.SerialNumber = N'%u')) DERIVEDTBL ON LocationDatabases.DateTimeIssued <="
    " DERIVEDTBL.DateTimeIssued GROUP BY LocationDatabases.ID_Country) DBGEN ON LocationDatabas"
    "es.DateTimeIssued = DBGEN.DateTimeIssued INNER JOIN (SELECT DbDownloaded.ID_Country, DbDow"
    "nloaded.DateTime AS DateTimeIssued, DbDownloaded.HadMaps AS Maps FROM DbDownloaded INNER J"
    "OIN Devices ON DbDownloaded.ID_Device = Devices.ID_Device WHERE (Devices.SerialNumber = N'"
    "%u')) DBDOWNL ON LocationDatabases.ID_Country = DBDOWNL.ID_Country";
// S4 asks for one country's newest database issued strictly before the download, where S3 also
// accepts an equal time. TOP 1 depends on the descending sort. The five arguments are serial,
// country, serial, country, country. The fourth column is called HadMaps here, while S2 and S3
// call it Maps.
inline constexpr const char kPlainS4[] =
    "SELECT TOP 1 LocationDatabases.ID_Database, LocationDatabases.DateTimeIssued, LocationData"
    "bases.ID_Country, dbdl.HadMaps FROM DbDownloaded dbdl INNER JOIN Devices d ON dbdl.ID_Devi"
    "ce = d.ID_Device CROSS JOIN LocationDatabases WHERE (LocationDatabases.DateTimeIssued < (S"
    "ELECT dbdl.DateTime FROM Devices d INNER JOIN DbDownloaded dbdl ON d.ID_Device = dbdl.ID_D"
    "evice WHERE (d.SerialNumber = N'%u') AND (dbdl.ID_Country = %u) )) AND (d.SerialNumber = N"
    "'%u') AND (dbdl.ID_Country = %u) AND (LocationDatabases.ID_Country = %u) ORDER BY Location"
    "Databases.DateTimeIssued DESC";
// Takes the same five arguments in the same order as kPlainS4. The CROSS JOIN has no condition of
// its own; the WHERE clause ties both sides to the country.
inline constexpr const char kKeepAliveS4[] =
    "SELECT TOP 1 LocationDatabases.ID_Database, LocationDatabases.DateTimeIssued, LocationData"
    "bases.ID_Country, DbDownloaded.HadMaps FROM DbDownloaded INNER JOIN Devices ON DbDownloade"
    "d.ID_Device = Devices.ID_Device CROSS JOIN LocationDatabases WHERE (LocationDatabases.Date"
    "TimeIssued < (SELECT DbDownloaded.DateTime FROM Devices INNER JOIN DbDownloaded ON Devices"
    ".ID_Device = DbDownloaded.ID_Device WHERE (Devices.SerialNumber = N'%u') AND (DbDownloaded"
    ".ID_Country = %u) )) AND (Devices.SerialNumber = N'%u') AND (DbDownloaded.ID_Country = %u)"
    " AND (LocationDatabases.ID_Country = %u) ORDER BY LocationDatabases.DateTimeIssued DESC";
// S5 fetches the whole of one database, limited to the listed types. The list is inserted as text,
// such as 2,1, and an empty one leaves IN (), which the server refuses as a syntax error.
inline constexpr const char kPlainS5[] =
    "SELECT lt2dl.ID_Rec, lt2dl.ID_Database, lt2dl.ID_Location, lt2dl.Data, lt2dl.HeadingOnlyDa"
    "ta AS HeadingData FROM LocationData2Download lt2dl INNER JOIN Locations l ON lt2dl.ID_Loca"
    "tion = l.ID_Location INNER JOIN Types ON l.ID_Type = Types.ID_Type WHERE (lt2dl.ID_Databas"
    "e = %u) AND (Types.Type_code IN (%s))";
// Like kPlainS5, it renames HeadingOnlyData to HeadingData.
inline constexpr const char kKeepAliveS5[] =
    "SELECT LocationData2Download.ID_Rec, LocationData2Download.ID_Database, LocationData2Downl"
    "oad.ID_Location, LocationData2Download.Data, LocationData2Download.HeadingOnlyData AS Head"
    "ingData FROM LocationData2Download INNER JOIN Locations ON LocationData2Download.ID_Locati"
    "on = Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = Types.ID_Type WHERE (Lo"
    "cationData2Download.ID_Database = %u) AND (Types.Type_code IN (%s))";
// S6 returns locations in the first database that are absent from the second: the outer join fills
// dt2 with NULL where there is no partner, and the last condition keeps those rows. With locations
// 1, 2, 3 first and 1, 3, 4 second, only 2 remains. The blanks inside the placeholders are part of
// the text.
inline constexpr const char kPlainS6[] =
    "SELECT dt1.ID_Rec, dt1.ID_Database, dt1.ID_Location, dt1.Data, dt1.HeadingOnlyData AS Head"
    "ingData FROM (SELECT lt2dl.ID_Rec, lt2dl.ID_Database, lt2dl.ID_Location, lt2dl.Data, lt2dl"
    ".HeadingOnlyData FROM LocationData2Download lt2dl INNER JOIN Locations l ON lt2dl.ID_Locat"
    "ion = l.ID_Location INNER JOIN Types ON l.ID_Type = Types.ID_Type WHERE (lt2dl.ID_Database"
    " = % u) AND (Types.Type_code IN (% s))) dt1 LEFT OUTER JOIN (SELECT lt2dl.ID_Rec, lt2dl.ID"
    "_Database, lt2dl.ID_Location, lt2dl.Data, lt2dl.HeadingOnlyData FROM LocationData2Download"
    " lt2dl INNER JOIN Locations l ON lt2dl.ID_Location = l.ID_Location INNER JOIN Types ON l.I"
    "D_Type = Types.ID_Type WHERE (lt2dl.ID_Database = % u) AND (Types.Type_code IN (% s))) dt2"
    " ON dt1.ID_Location = dt2.ID_Location WHERE (dt2.ID_Location IS NULL)";
// Arguments run database, types, database, types, as in kPlainS6. Exchanging the databases would
// turn removed locations into added ones.
inline constexpr const char kKeepAliveS6[] =
    "SELECT DERIVEDTBL1.ID_Rec, DERIVEDTBL1.ID_Database, DERIVEDTBL1.ID_Location, DERIVEDTBL1.D"
    "ata, DERIVEDTBL1.HeadingOnlyData AS HeadingData FROM (SELECT LocationData2Download.ID_Rec,"
    " LocationData2Download.ID_Database, LocationData2Download.ID_Location, LocationData2Downlo"
    "ad.Data, LocationData2Download.HeadingOnlyData FROM LocationData2Download INNER JOIN Locat"
    "ions ON LocationData2Download.ID_Location = Locations.ID_Location INNER JOIN Types ON Loca"
    "tions.ID_Type = Types.ID_Type WHERE (LocationData2Download.ID_Database = % u) AND (Types.T"
    "ype_code IN (% s))) DERIVEDTBL1 LEFT OUTER JOIN (SELECT LocationData2Download.ID_Rec, Loca"
    "tionData2Download.ID_Database, LocationData2Download.ID_Location, LocationData2Download.Da"
    "ta, LocationData2Download.HeadingOnlyData FROM LocationData2Download INNER JOIN Locations "
    "ON LocationData2Download.ID_Location = Locations.ID_Location INNER JOIN Types ON Locations"
    ".ID_Type = Types.ID_Type WHERE (LocationData2Download.ID_Database = % u) AND (Types.Type_c"
    "ode IN (% s))) DERIVEDTBL2 ON DERIVEDTBL1.ID_Location = DERIVEDTBL2.ID_Location WHERE (DER"
    "IVEDTBL2.ID_Location IS NULL)";
// S7 returns locations present in both databases whose Data differs, with the row taken from the
// second. If location 1 goes from 0a to 1a, the 1a row comes back; location 3 with 0c in both does
// not. HeadingOnlyData is not compared, and a NULL in either Data never counts as a difference.
inline constexpr const char kPlainS7[] =
    "SELECT dt2.ID_Rec, dt2.ID_Database, dt2.ID_Location, dt2.Data, dt2.HeadingOnlyData AS Head"
    "ingData FROM (SELECT ld2dl.ID_Rec, ld2dl.ID_Database, ld2dl.ID_Location, ld2dl.Data, ld2dl"
    ".HeadingOnlyData FROM LocationData2Download ld2dl INNER JOIN Locations ON ld2dl.ID_Locatio"
    "n = Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = Types.ID_Type WHERE (ld2"
    "dl.ID_Database = %u) AND (Types.Type_code IN (%s))) dt1 INNER JOIN (SELECT ld2dl.ID_Rec, l"
    "d2dl.ID_Database, ld2dl.ID_Location, ld2dl.Data, ld2dl.HeadingOnlyData FROM LocationData2D"
    "ownload ld2dl INNER JOIN Locations ON ld2dl.ID_Location = Locations.ID_Location INNER JOIN"
    " Types ON Locations.ID_Type = Types.ID_Type WHERE (ld2dl.ID_Database = %u) AND (Types.Type"
    "_code IN (%s))) dt2 ON dt1.ID_Location = dt2.ID_Location AND dt1.Data <> dt2.Data";
// DERIVEDTBL1 and DERIVEDTBL2 play the parts of dt1 and dt2, so the older database goes first if
// the newer data is wanted.
inline constexpr const char kKeepAliveS7[] =
    "SELECT DERIVEDTBL2.ID_Rec, DERIVEDTBL2.ID_Database, DERIVEDTBL2.ID_Location, DERIVEDTBL2.D"
    "ata, DERIVEDTBL2.HeadingOnlyData AS HeadingData FROM (SELECT LocationData2Download.ID_Rec,"
    " LocationData2Download.ID_Database, LocationData2Download.ID_Location, LocationData2Downlo"
    "ad.Data, LocationData2Download.HeadingOnlyData FROM LocationData2Download INNER JOIN Locat"
    "ions ON LocationData2Download.ID_Location = Locations.ID_Location INNER JOIN Types ON Loca"
    "tions.ID_Type = Types.ID_Type WHERE (LocationData2Download.ID_Database = %u) AND (Types.Ty"
    "pe_code IN (%s))) DERIVEDTBL1 INNER JOIN (SELECT LocationData2Download.ID_Rec, LocationDat"
    "a2Download.ID_Database, LocationData2Download.ID_Location, LocationData2Download.Data, Loc"
    "ationData2Download.HeadingOnlyData FROM LocationData2Download INNER JOIN Locations ON Loca"
    "tionData2Download.ID_Location = Locations.ID_Location INNER JOIN Types ON Locations.ID_Typ"
    "e = Types.ID_Type WHERE (LocationData2Download.ID_Database = %u) AND (Types.Type_code IN ("
    "%s))) DERIVEDTBL2 ON DERIVEDTBL1.ID_Location = DERIVEDTBL2.ID_Location AND DERIVEDTBL1.Dat"
    "a <> DERIVEDTBL2.Data";
// S8 mirrors S6: the right outer join keeps locations of the second database that have no partner
// in the first. With 1, 2, 3 first and 1, 3, 4 second, only 4 comes back.
inline constexpr const char kPlainS8[] =
    "SELECT dt2.ID_Rec, dt2.ID_Database, dt2.ID_Location, dt2.Data, dt2.HeadingOnlyData AS Head"
    "ingData FROM (SELECT ld2dl.ID_Rec, ld2dl.ID_Database, ld2dl.ID_Location, ld2dl.Data, ld2dl"
    ".HeadingOnlyData FROM LocationData2Download ld2dl INNER JOIN Locations ON ld2dl.ID_Locatio"
    "n = Locations.ID_Location INNER JOIN Types ON Locations.ID_Type = Types.ID_Type WHERE (ld2"
    "dl.ID_Database = %u) AND (Types.Type_code IN (%s))) dt1 RIGHT OUTER JOIN (SELECT ld2dl.ID_"
    "Rec, ld2dl.ID_Database, ld2dl.ID_Location, ld2dl.Data, ld2dl.HeadingOnlyData FROM Location"
    "Data2Download ld2dl INNER JOIN Locations ON ld2dl.ID_Location = Locations.ID_Location INNE"
    "R JOIN Types ON Locations.ID_Type = Types.ID_Type WHERE (ld2dl.ID_Database = %u) AND (Type"
    "s.Type_code IN (%s))) dt2 ON dt1.ID_Location = dt2.ID_Location WHERE (dt1.ID_Location IS N"
    "ULL)";
// The selected columns must come from DERIVEDTBL2, because in the rows kept here all columns of
// DERIVEDTBL1 are NULL.
inline constexpr const char kKeepAliveS8[] =
    "SELECT DERIVEDTBL2.ID_Rec, DERIVEDTBL2.ID_Database, DERIVEDTBL2.ID_Location, DERIVEDTBL2.D"
    "ata, DERIVEDTBL2.HeadingOnlyData AS HeadingData FROM (SELECT LocationData2Download.ID_Rec,"
    " LocationData2Download.ID_Database, LocationData2Download.ID_Location, LocationData2Downlo"
    "ad.Data, LocationData2Download.HeadingOnlyData FROM LocationData2Download INNER JOIN Locat"
    "ions ON LocationData2Download.ID_Location = Locations.ID_Location INNER JOIN Types ON Loca"
    "tions.ID_Type = Types.ID_Type WHERE (LocationData2Download.ID_Database = %u) AND (Types.Ty"
    "pe_code IN (%s))) DERIVEDTBL1 RIGHT OUTER JOIN (SELECT LocationData2Download.ID_Rec, Locat"
    "ionData2Download.ID_Database, LocationData2Download.ID_Location, LocationData2Download.Dat"
    "a, LocationData2Download.HeadingOnlyData FROM LocationData2Download INNER JOIN Locations O"
    "N LocationData2Download.ID_Location = Locations.ID_Location INNER JOIN Types ON Locations."
    "ID_Type = Types.ID_Type WHERE (LocationData2Download.ID_Database = %u) AND (Types.Type_cod"
    "e IN (%s))) DERIVEDTBL2 ON DERIVEDTBL1.ID_Location = DERIVEDTBL2.ID_Location WHERE (DERIVE"
    "DTBL1.ID_Location IS NULL)";

} // namespace expected_statements
