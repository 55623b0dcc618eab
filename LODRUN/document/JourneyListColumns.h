#pragma once
// The columns of the journey list in their fixed order: the command that
// shows or hides each, its titles, the text of a cell and the order of two
// rows by a column.

#include "LODRUN/document/JourneyRecords.h"
#include "LODRUN/document/JourneySettings.h"

#include <array>
#include <string>

// What a cell's text depends on besides its record.
struct CellFormat {
    DWORD units = 0;
    std::string decimalSeparator = ".";
    std::string dateTimeFormat;
};

// One column of a list of records.
template <class Record> struct ListColumn {
    UINT command;        // shows or hides the column
    UINT title;          // for miles
    UINT kilometreTitle; // for any other units
    std::string (*text)(const Record&, const CellFormat&);
    // Negative, zero or positive as the first record comes before, with or
    // after the second in ascending order: stored values, not the texts shown.
    int (*compare)(const Record&, const Record&);
};

extern const std::array<ListColumn<JourneyRecord>, kJourneyColumnCount> kJourneyColumns;
extern const std::array<ListColumn<PointRecord>, kPointColumnCount> kPointColumns;

template <class Record> [[nodiscard]] constexpr UINT TitleOf(const ListColumn<Record>& column, DWORD units) {
    return units == 0 ? column.title : column.kilometreTitle;
}

// The texts of a journey's and a point's column; numbers localised, dates and
// texts not. A column beyond the table gives an empty text.
[[nodiscard]] std::string JourneyCellText(const JourneyRecord& journey, std::size_t column,
                                          const CellFormat& format);
[[nodiscard]] std::string PointCellText(const PointRecord& point, std::size_t column,
                                        const CellFormat& format);

// The note up to its first line feed, without the carriage return of a CR LF.
[[nodiscard]] std::string FirstLineOfNote(const std::string& note);

// The order of two records by a column, as its compare gives it; a column
// beyond the table gives zero.
[[nodiscard]] int CompareJourneys(const JourneyRecord& first, const JourneyRecord& second,
                                  std::size_t column);
[[nodiscard]] int ComparePoints(const PointRecord& first, const PointRecord& second, std::size_t column);
