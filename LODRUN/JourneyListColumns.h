#pragma once
// The columns of the journey list in their fixed order: the command that
// shows or hides each, its titles, the text of a cell and the order of two
// rows by a column.

#include "LODRUN/JourneyRecords.h"
#include "LODRUN/JourneySettings.h"

#include <array>
#include <string>

struct ListColumn {
    UINT command;        // shows or hides the column
    UINT title;          // for miles
    UINT kilometreTitle; // for any other units
};

inline constexpr std::array<ListColumn, kJourneyColumnCount> kJourneyColumns = {{
    {32787, 34213, 34213}, // start date
    {32788, 34214, 34214}, // end date
    {32789, 34231, 34231}, // driving time
    {32790, 34215, 34239}, // start mileage
    {32791, 34216, 34240}, // end mileage
    {32792, 34217, 34217}, // start latitude
    {32793, 34218, 34218}, // start longitude
    {32794, 34219, 34219}, // end latitude
    {32795, 34220, 34220}, // end longitude
    {32796, 34221, 34241}, // distance
    {32797, 34228, 34242}, // speed
    {32798, 34222, 34222}, // start address
    {32799, 34223, 34223}, // end address
    {32800, 34265, 34265}, // note
}};

inline constexpr std::array<ListColumn, kPointColumnCount> kPointColumns = {{
    {32801, 34225, 34225}, // date and time
    {32802, 34226, 34226}, // latitude
    {32803, 34227, 34227}, // longitude
    {32809, 34243, 34244}, // distance from the previous point
    {32805, 34229, 34245}, // cumulative distance
    {32807, 34230, 34246}, // speed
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
