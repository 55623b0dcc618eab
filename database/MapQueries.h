/*
 * Declares recordset classes that keep a query's inputs and its result columns side by side as
 * members. The inputs, marked as not bound, must be set before the statement is built, since
 * GetDefaultSQL prints them into the where clause; the other members take the columns that Table
 * names. An input left at its initial 0 is still written out, and filters for 0 rather than for
 * everything. Each class passes itself to ServerQuery as the template argument and supplies its
 * own static Table.
 */
#pragma once
// Queries over the location and road data that no part of the suite opens; the statements are built from the
// input members each time.

#include "database/ServerProcedure.h"

#include <string>

class CTorvaBusLocations : public ServerQuery<CTorvaBusLocations> {
public:
    using ServerQuery::ServerQuery;
    [[nodiscard]] static const QueryTable<CTorvaBusLocations>& Table();
    [[nodiscard]] std::string GetDefaultSQL() const override;

    float m_Latitude = 0;
    float m_Longitude = 0;
    LONG m_HeadToTarMax = 0;
    LONG m_HeadToTarMin = 0;
    float m_WidthOnBridge = 0;
    float m_HightOnBidge = 0;
    float m_WeightOnBridge = 0;
    float m_WidthUnderBridge = 0;
    float m_HightUnderBridge = 0;
};

// One row stands for one location of the given type and country. It has two sets of heading
// members, the plain ones and those ending in 1.
class CSelectGatsos : public ServerQuery<CSelectGatsos> {
public:
    using ServerQuery::ServerQuery;
    [[nodiscard]] static const QueryTable<CSelectGatsos>& Table();
    [[nodiscard]] std::string GetDefaultSQL() const override;

    DWORD m_TypeId = 0;      // not bound
    DWORD m_CountryCode = 0; // not bound
    LONG m_ID_Location = 0;
    BOOL m_VariableSpeed = FALSE;
    std::string m_Description;
    LONG m_SpeedZone = 0;
    LONG m_TarHeading = 0;
    LONG m_HeadToTarMax = 0;
    LONG m_HeadToTarMin = 0;
    LONG m_TarHeading1 = 0;
    LONG m_HeadToTarMax1 = 0;
    LONG m_HeadToTarMin1 = 0;
    float m_Longitude = 0;
    float m_Latitude = 0;
};

// Takes the same two inputs as CSelectGatsos, but delivers neither coordinates nor the second set
// of headings.
class CSelectSpecs : public ServerQuery<CSelectSpecs> {
public:
    using ServerQuery::ServerQuery;
    [[nodiscard]] static const QueryTable<CSelectSpecs>& Table();
    [[nodiscard]] std::string GetDefaultSQL() const override;

    DWORD m_TypeId = 0;      // not bound
    DWORD m_CountryCode = 0; // not bound
    LONG m_ID_Location = 0;
    std::string m_Description;
    LONG m_SpeedZone = 0;
    BOOL m_VariableSpeed = FALSE;
    LONG m_TarHeading = 0;
    LONG m_HeadToTarMax = 0;
    LONG m_HeadToTarMin = 0;
};

// m_LegType only narrows the choice of roads; no leg data comes back with a row.
class CSelectRoads : public ServerQuery<CSelectRoads> {
public:
    using ServerQuery::ServerQuery;
    [[nodiscard]] static const QueryTable<CSelectRoads>& Table();
    [[nodiscard]] std::string GetDefaultSQL() const override;

    DWORD m_LocationId = 0; // not bound
    DWORD m_LegType = 0;    // not bound
    LONG m_ID_Road = 0;
    float m_Start_Latitude = 0;
    float m_Start_Longitude = 0;
    std::string m_Name;
    LONG m_ID_RoadType = 0;
};

// Point.ID_Road holds the same key as Road.ID_Road, so an m_ID_Road delivered by CSelectRoads is
// the value to put into m_RoadId.
class CSelectLegs : public ServerQuery<CSelectLegs> {
public:
    using ServerQuery::ServerQuery;
    [[nodiscard]] static const QueryTable<CSelectLegs>& Table();
    [[nodiscard]] std::string GetDefaultSQL() const override;

    DWORD m_RoadId = 0; // not bound
    float m_Latitude = 0;
    float m_Longitude = 0;
};

// In a delivered row m_To is not earlier than the server's time when the query ran.
class CSelectPeriods : public ServerQuery<CSelectPeriods> {
public:
    using ServerQuery::ServerQuery;
    [[nodiscard]] static const QueryTable<CSelectPeriods>& Table();
    [[nodiscard]] std::string GetDefaultSQL() const override;

    DWORD m_LocationId = 0; // not bound
    std::time_t m_From = 0;
    std::time_t m_To = 0;
    BOOL m_weekdaysOnly = FALSE;
};

class CSelectTimes : public ServerQuery<CSelectTimes> {
public:
    using ServerQuery::ServerQuery;
    [[nodiscard]] static const QueryTable<CSelectTimes>& Table();
    [[nodiscard]] std::string GetDefaultSQL() const override;

    DWORD m_LocationId = 0; // not bound
    std::string m_StartTime;
    std::string m_EndTime;
};
