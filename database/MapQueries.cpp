/*
 * Gives each query its two halves: GetDefaultSQL writes the select statement, and Table lists the
 * members that receive the result columns. Input members are printed into the text as numbers, so
 * a changed input reaches the database only with a newly built statement. The table entries stand
 * in the order of the select list, and a column added, dropped or moved in one half needs the same
 * change in the other. The three queries on Locations keep only rows whose LocationStatus code is
 * 10.
 */
#include "database/MapQueries.h"

#include "platform/text/StringFormat.h"

using namespace recordset_fields;

// Type 19 and status 10 are fixed in the text, so this query needs no inputs. The inner joins
// leave out a location that lacks a position or a SpecialProperties row, and as nothing is
// grouped, a location with two positions comes back once for each.
std::string CTorvaBusLocations::GetDefaultSQL() const {
    return "SELECT p.Latitude, p.Longitude,  l.HeadToTarMax, l.HeadToTarMin, sp.WidthOnBridge, "
           "sp.HightOnBidge, "
           "sp.WeightOnBridge, sp.WidthUnderBridge, sp.HightUnderBridge FROM Locations l INNER JOIN "
           "Positions p "
           "ON l.ID_Location = p.ID_Location INNER JOIN SpecialProperties sp ON l.ID_Location = "
           "sp.ID_Location "
           "INNER JOIN LocationStatus ls ON l.ID_LocationStatus = ls.ID_LocationStatus WHERE (ls.Code = 10) "
           "AND "
           "(l.ID_Type = 19)";
}

// HightOnBidge is the column's name in the database, used alike in the statement and in this
// table, so its spelling cannot change on one side only.
const QueryTable<CTorvaBusLocations>& CTorvaBusLocations::Table() {
    using R = CTorvaBusLocations;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. C++ runs this initialisation once even if several threads arrive together. The other
    // Table methods here work the same way.
    static const QueryTable<R> table{
        "CTorvaBusLocations",
        {
            Single("[Latitude]", &R::m_Latitude),
            Single("[Longitude]", &R::m_Longitude),
            Long("[HeadToTarMax]", &R::m_HeadToTarMax),
            Long("[HeadToTarMin]", &R::m_HeadToTarMin),
            Single("[WidthOnBridge]", &R::m_WidthOnBridge),
            Single("[HightOnBidge]", &R::m_HightOnBidge),
            Single("[WeightOnBridge]", &R::m_WeightOnBridge),
            Single("[WidthUnderBridge]", &R::m_WidthUnderBridge),
            Single("[HightUnderBridge]", &R::m_HightUnderBridge),
        },
    };
    return table;
}

// With m_TypeId 3 and m_CountryCode 44 the filter reads "(t.ID_Type = 3) AND (c.Code = 44)"; the
// country is matched by its Code, not by its ID_Country key. Grouping folds a location's joined
// positions into one row, which carries the largest longitude and the largest latitude among them.
// A further plain column in the select list has to go into GROUP BY too, or the server rejects the
// statement.
std::string CSelectGatsos::GetDefaultSQL() const {
    return platform::formatString(
        "SELECT l.ID_Location, l.VariableSpeed, l.Description, l.SpeedZone, l.TarHeading, l.HeadToTarMax,\n"
        "l.HeadToTarMin, l.TarHeading1, l.HeadToTarMax1, l.HeadToTarMin1,\n"
        "MAX(p.Longitude) AS Longitude, MAX(p.Latitude) AS Latitude\n"
        "FROM Locations l\n"
        "INNER JOIN Countries c ON l.ID_Country = c.ID_Country\n"
        "INNER JOIN Positions p ON l.ID_Location = p.ID_Location\n"
        "INNER JOIN Types t ON l.ID_Type = t.ID_Type\n"
        "INNER JOIN LocationStatus ls ON l.ID_LocationStatus = ls.ID_LocationStatus\n"
        "WHERE (t.ID_Type = %u) AND (c.Code = %u) AND (ls.Code = 10)\n"
        "GROUP BY l.ID_Location, l.VariableSpeed, l.Description, l.SpeedZone, l.TarHeading, l.HeadToTarMax, "
        "l.HeadToTarMin\n"
        ", l.TarHeading1, l.HeadToTarMax1, l.HeadToTarMin1\n",
        m_TypeId, m_CountryCode);
}

// Longitude and Latitude are listed under the aliases that the statement gives its MAX
// expressions, so alias and entry must change together. Longitude comes first here, whereas
// CTorvaBusLocations starts with Latitude.
const QueryTable<CSelectGatsos>& CSelectGatsos::Table() {
    using R = CSelectGatsos;
    static const QueryTable<R> table{
        "CSelectGatsos",
        {
            Long("[ID_Location]", &R::m_ID_Location),
            Bool("[VariableSpeed]", &R::m_VariableSpeed),
            Text("[Description]", &R::m_Description, 255),
            Long("[SpeedZone]", &R::m_SpeedZone),
            Long("[TarHeading]", &R::m_TarHeading),
            Long("[HeadToTarMax]", &R::m_HeadToTarMax),
            Long("[HeadToTarMin]", &R::m_HeadToTarMin),
            Long("[TarHeading1]", &R::m_TarHeading1),
            Long("[HeadToTarMax1]", &R::m_HeadToTarMax1),
            Long("[HeadToTarMin1]", &R::m_HeadToTarMin1),
            Single("[Longitude]", &R::m_Longitude),
            Single("[Latitude]", &R::m_Latitude),
        },
    };
    return table;
}

// No coordinate is selected, yet the join with Positions matters: it drops locations without a
// position, and GROUP BY folds the repeats it causes, so a location with five positions gives one
// row. The country code is cast to int to agree with its %d.
std::string CSelectSpecs::GetDefaultSQL() const {
    return platform::formatString(
        "SELECT l.ID_Location, l.Description, l.SpeedZone, l.VariableSpeed, l.TarHeading, l.HeadToTarMax, "
        "l.HeadToTarMin\n"
        "FROM Locations l\n"
        "INNER JOIN Countries c ON l.ID_Country = c.ID_Country\n"
        "INNER JOIN Positions p ON l.ID_Location = p.ID_Location\n"
        "INNER JOIN Types t ON l.ID_Type = t.ID_Type\n"
        "INNER JOIN LocationStatus ls ON l.ID_LocationStatus = ls.ID_LocationStatus\n"
        "WHERE (t.ID_Type = %u) AND (c.Code = %d) AND (ls.Code = 10)\n"
        "GROUP BY l.ID_Location, l.Description, l.SpeedZone, l.VariableSpeed,\n"
        "l.TarHeading, l.HeadToTarMax, l.HeadToTarMin\n",
        m_TypeId, static_cast<int>(m_CountryCode));
}

const QueryTable<CSelectSpecs>& CSelectSpecs::Table() {
    using R = CSelectSpecs;
    static const QueryTable<R> table{
        "CSelectSpecs",
        {
            Long("[ID_Location]", &R::m_ID_Location),
            Text("[Description]", &R::m_Description, 255),
            Long("[SpeedZone]", &R::m_SpeedZone),
            Bool("[VariableSpeed]", &R::m_VariableSpeed),
            Long("[TarHeading]", &R::m_TarHeading),
            Long("[HeadToTarMax]", &R::m_HeadToTarMax),
            Long("[HeadToTarMin]", &R::m_HeadToTarMin),
        },
    };
    return table;
}

// Point and LegProperties are joined only to test the leg type. A road qualifies as soon as one of
// its points has a leg property of type m_LegType, and grouping by the road's own columns keeps it
// at one row even when 40 points match.
std::string CSelectRoads::GetDefaultSQL() const {
    return platform::formatString(
        "SELECT Road.ID_Road, Road.Start_Latitude, Road.Start_Longitude, Road.Name, Road.ID_RoadType FROM "
        "RoadMaps INNER JOIN Road ON RoadMaps.ID_RoadMap = Road.ID_RoadMap INNER JOIN Point ON Road.ID_Road "
        "= "
        "Point.ID_Road INNER JOIN LegProperties ON Point.ID_Point = LegProperties.ID_Point WHERE "
        "(RoadMaps.ID_Location = %u) AND (LegProperties.Type = %u) GROUP BY Road.ID_Road, "
        "Road.Start_Latitude, Road.Start_Longitude, Road.Name, Road.ID_RoadType",
        m_LocationId, m_LegType);
}

const QueryTable<CSelectRoads>& CSelectRoads::Table() {
    using R = CSelectRoads;
    static const QueryTable<R> table{
        "CSelectRoads",
        {
            Long("[ID_Road]", &R::m_ID_Road),
            Single("[Start_Latitude]", &R::m_Start_Latitude),
            Single("[Start_Longitude]", &R::m_Start_Longitude),
            Text("[Name]", &R::m_Name, 255),
            Long("[ID_RoadType]", &R::m_ID_RoadType),
        },
    };
    return table;
}

// Without ORDER BY the database may return the points in any order, and they would no longer trace
// the road. Seq only sorts the rows, so it is neither selected nor bound.
std::string CSelectLegs::GetDefaultSQL() const {
    return platform::formatString("SELECT Latitude, Longitude FROM Point WHERE (ID_Road = %u) ORDER BY Seq",
                                  m_RoadId);
}

const QueryTable<CSelectLegs>& CSelectLegs::Table() {
    using R = CSelectLegs;
    static const QueryTable<R> table{
        "CSelectLegs",
        {
            Single("[Latitude]", &R::m_Latitude),
            Single("[Longitude]", &R::m_Longitude),
        },
    };
    return table;
}

// The brackets are needed because FROM is an SQL keyword. Periods that are over by the database
// server's clock are left out, while running and future ones remain, earliest start first.
std::string CSelectPeriods::GetDefaultSQL() const {
    return platform::formatString("SELECT p.[from] , p.[to] , lp.weekdaysOnly\n"
                                  "FROM LocPer lp\n"
                                  "INNER JOIN Periods p\n"
                                  "ON lp.ID_Period = p.ID_Period\n"
                                  "WHERE (lp.ID_Location = %u) AND (p.[To] >= GETDATE())\n"
                                  "ORDER BY p.[From]\n",
                                  m_LocationId);
}

const QueryTable<CSelectPeriods>& CSelectPeriods::Table() {
    using R = CSelectPeriods;
    static const QueryTable<R> table{
        "CSelectPeriods",
        {
            Date("[From]", &R::m_From),
            Date("[To]", &R::m_To),
            Bool("[weekdaysOnly]", &R::m_weekdaysOnly),
        },
    };
    return table;
}

// Unlike CSelectPeriods this sets no order and no time limit, so a caller that needs the rows
// sorted must sort them itself.
std::string CSelectTimes::GetDefaultSQL() const {
    return platform::formatString("SELECT tp.[startTime] , tp.[endTime] \n"
                                  "FROM LocTime lt\n"
                                  "INNER JOIN TimePeriods tp\n"
                                  "ON lt.ID_timePeriod = tp.tpid\n"
                                  "WHERE (lt.ID_Location = %u)\n",
                                  m_LocationId);
}

// Start and end are bound as text here, not as dates like the two ends in CSelectPeriods.
const QueryTable<CSelectTimes>& CSelectTimes::Table() {
    using R = CSelectTimes;
    static const QueryTable<R> table{
        "CSelectTimes",
        {
            Text("[StartTime]", &R::m_StartTime, 255),
            Text("[EndTime]", &R::m_EndTime, 255),
        },
    };
    return table;
}
