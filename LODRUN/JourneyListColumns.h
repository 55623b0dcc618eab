#pragma once
// The columns of the journey list in their fixed order: the command that
// shows or hides each, its titles, the text of a cell and the order of two
// rows by a column.

#include "LODRUN/JourneyRecords.h"
#include "LODRUN/JourneySettings.h"
#include "Saplow/JourneyIds.h"

#include <array>
#include <string>

namespace ids = saplow::ids;

struct ListColumn {
    UINT command;        // shows or hides the column
    UINT title;          // for miles
    UINT kilometreTitle; // for any other units
};

inline constexpr std::array<ListColumn, kJourneyColumnCount> kJourneyColumns = {{
    {ids::ID_COLUMN_START_DATE, ids::IDS_COLUMN_START_DATE, ids::IDS_COLUMN_START_DATE},       // start date
    {ids::ID_COLUMN_END_DATE, ids::IDS_COLUMN_END_DATE, ids::IDS_COLUMN_END_DATE},             // end date
    {ids::ID_COLUMN_DRIVING_TIME, ids::IDS_COLUMN_DRIVING_TIME, ids::IDS_COLUMN_DRIVING_TIME}, // driving time
    {ids::ID_COLUMN_START_MILEAGE, ids::IDS_COLUMN_START_MILEAGE_MILES,
     ids::IDS_COLUMN_START_MILEAGE_KM}, // start mileage
    {ids::ID_COLUMN_END_MILEAGE, ids::IDS_COLUMN_END_MILEAGE_MILES,
     ids::IDS_COLUMN_END_MILEAGE_KM}, // end mileage
    {ids::ID_COLUMN_START_LATITUDE, ids::IDS_COLUMN_START_LATITUDE,
     ids::IDS_COLUMN_START_LATITUDE}, // start latitude
    {ids::ID_COLUMN_START_LONGITUDE, ids::IDS_COLUMN_START_LONGITUDE,
     ids::IDS_COLUMN_START_LONGITUDE}, // start longitude
    {ids::ID_COLUMN_END_LATITUDE, ids::IDS_COLUMN_END_LATITUDE, ids::IDS_COLUMN_END_LATITUDE}, // end latitude
    {ids::ID_COLUMN_END_LONGITUDE, ids::IDS_COLUMN_END_LONGITUDE,
     ids::IDS_COLUMN_END_LONGITUDE},                                                        // end longitude
    {ids::ID_COLUMN_DISTANCE, ids::IDS_COLUMN_DISTANCE_MILES, ids::IDS_COLUMN_DISTANCE_KM}, // distance
    {ids::ID_COLUMN_SPEED, ids::IDS_COLUMN_SPEED_MPH, ids::IDS_COLUMN_SPEED_KMH},           // speed
    {ids::ID_COLUMN_START_ADDRESS, ids::IDS_COLUMN_START_ADDRESS,
     ids::IDS_COLUMN_START_ADDRESS},                                                        // start address
    {ids::ID_COLUMN_END_ADDRESS, ids::IDS_COLUMN_END_ADDRESS, ids::IDS_COLUMN_END_ADDRESS}, // end address
    {ids::ID_COLUMN_NOTE, ids::IDS_COLUMN_NOTE, ids::IDS_COLUMN_NOTE},                      // note
}};

inline constexpr std::array<ListColumn, kPointColumnCount> kPointColumns = {{
    {ids::ID_POINT_COLUMN_TIME, ids::IDS_POINT_COLUMN_TIME, ids::IDS_POINT_COLUMN_TIME}, // date and time
    {ids::ID_POINT_COLUMN_LATITUDE, ids::IDS_POINT_COLUMN_LATITUDE,
     ids::IDS_POINT_COLUMN_LATITUDE}, // latitude
    {ids::ID_POINT_COLUMN_LONGITUDE, ids::IDS_POINT_COLUMN_LONGITUDE,
     ids::IDS_POINT_COLUMN_LONGITUDE}, // longitude
    {ids::ID_POINT_COLUMN_DISTANCE, ids::IDS_POINT_COLUMN_DISTANCE_MILES,
     ids::IDS_POINT_COLUMN_DISTANCE_METRES}, // distance from the previous point
    {ids::ID_POINT_COLUMN_CUMULATIVE, ids::IDS_POINT_COLUMN_CUMULATIVE_MILES,
     ids::IDS_POINT_COLUMN_CUMULATIVE_KM}, // cumulative distance
    {ids::ID_POINT_COLUMN_SPEED, ids::IDS_POINT_COLUMN_SPEED_MPH, ids::IDS_POINT_COLUMN_SPEED_KMH}, // speed
}};

[[nodiscard]] constexpr UINT TitleOf(const ListColumn& column, DWORD units) {
    return units == 0 ? column.title : column.kilometreTitle;
}

// What a cell's text depends on besides its record.
struct CellFormat {
    DWORD units = 0;
    std::string decimalSeparator = ".";
    std::string dateTimeFormat;
};

// The texts of a journey's and a point's column; numbers localised, dates and texts not.
[[nodiscard]] std::string JourneyCellText(const JourneyRecord& journey, std::size_t column,
                                          const CellFormat& format);
[[nodiscard]] std::string PointCellText(const PointRecord& point, std::size_t column,
                                        const CellFormat& format);

// The note up to its first line feed, without the carriage return of a CR LF.
[[nodiscard]] std::string FirstLineOfNote(const std::string& note);

// Negative, zero or positive as the first record comes before, with or after
// the second in ascending order of the column: stored values, not the texts
// shown. A column beyond the table gives zero.
[[nodiscard]] int CompareJourneys(const JourneyRecord& first, const JourneyRecord& second,
                                  std::size_t column);
[[nodiscard]] int ComparePoints(const PointRecord& first, const PointRecord& second, std::size_t column);
