/*
 * Turns journey and point records into list cells and puts two records in order by a column. Two
 * constant tables hold one row per column, pairing the command and title ids with a function that
 * writes the cell and one that compares records. Apart from those for driving time and the note's
 * text, these functions are templates instantiated on a member pointer, so a row names its field
 * once for the text and once for the order. The lookups at the end check the column number and
 * call through the table.
 */
#include "LODRUN/document/JourneyListColumns.h"

#include "LODRUN/document/DecimalText.h"
#include "LODRUN/document/DrivingTimeText.h"
#include "LODRUN/document/JourneyTimeText.h"
#include "LODRUN/document/UnitConversions.h"
#include "resource_ids/JourneyIds.h"

#include <compare>

namespace {

using namespace saplow::ids;

// Speeds use this too, through SpeedText.
constexpr int kMileageDecimals = 1;
constexpr int kDegreeDecimals = 6;
constexpr int kCumulativeDecimals = 3;

// Left without a definition, so naming anything but a member pointer in RecordOf fails to compile.
template <class Member> struct MemberPointer;
template <class Record, class Value> struct MemberPointer<Value Record::*> { using RecordType = Record; };
// The record that a member pointer points into.
template <auto Member> using RecordOf = typename MemberPointer<decltype(Member)>::RecordType;

// The separator is replaced in the finished text, after the decimals are fixed, so it has no
// effect on rounding.
std::string Number(float value, int decimals, const CellFormat& format) {
    return LocaliseDecimal(FixedDecimalText(static_cast<double>(value), decimals), format.decimalSeparator);
}

template <auto Member> std::string TimeText(const RecordOf<Member>& record, const CellFormat& format) {
    return FormatJourneyTime(record.*Member, format.dateTimeFormat);
}

template <auto Member, int Decimals>
std::string NumberText(const RecordOf<Member>& record, const CellFormat& format) {
    return Number(record.*Member, Decimals, format);
}

// AlreadyScaled: metres, or thousandths of a mile.
template <auto Member, int Decimals, bool AlreadyScaled = false>
std::string DistanceText(const RecordOf<Member>& record, const CellFormat& format) {
    return Number(ConvertDistance(record.*Member, AlreadyScaled, format.units), Decimals, format);
}

template <auto Member> std::string SpeedText(const RecordOf<Member>& record, const CellFormat& format) {
    return Number(ConvertSpeed(record.*Member, format.units), kMileageDecimals, format);
}

template <auto Member> std::string PlainText(const RecordOf<Member>& record, const CellFormat&) {
    return record.*Member;
}

// Not a stored field but the seconds between start and end. ByDrivingTime orders by the same
// difference, so change the two together.
std::string DrivingTimeText(const JourneyRecord& journey, const CellFormat&) {
    return FormatDrivingTime(journey.endTime - journey.startTime);
}

// Only the cell is cut to one line. The column orders by the whole note, so two rows that look
// alike can still compare as different.
std::string NoteText(const JourneyRecord& journey, const CellFormat&) {
    return FirstLineOfNote(journey.note);
}

// Reduces an ordering to -1, 0 or 1: 2.0 against 3.5 gives -1. For floats the ordering is partial,
// and a NaN, being neither less nor greater, gives 0.
template <class Value> int Order(const Value& first, const Value& second) {
    const auto order = first <=> second;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Texts byte-wise and case-sensitive.
template <auto Member> int ByValue(const RecordOf<Member>& first, const RecordOf<Member>& second) {
    return Order(first.*Member, second.*Member);
}

// Compares seconds rather than the formatted text: 600 against 5400 gives -1.
int ByDrivingTime(const JourneyRecord& first, const JourneyRecord& second) {
    return Order(first.endTime - first.startTime, second.endTime - second.startTime);
}

using Journey = JourneyRecord;
using Point = PointRecord;

} // namespace

// The place in this table is the column number that JourneyCellText and CompareJourneys take, so
// moving a row changes what existing numbers mean. Keep exactly kJourneyColumnCount rows: with
// fewer, the rest would hold null function pointers and still compile. Since the order comes from
// stored values, switching units changes texts and titles but not the sorting.
const std::array<ListColumn<JourneyRecord>, kJourneyColumnCount> kJourneyColumns = {{
    {ID_COLUMN_START_DATE, IDS_COLUMN_START_DATE, IDS_COLUMN_START_DATE, TimeText<&Journey::startTime>,
     ByValue<&Journey::startTime>},
    {ID_COLUMN_END_DATE, IDS_COLUMN_END_DATE, IDS_COLUMN_END_DATE, TimeText<&Journey::endTime>,
     ByValue<&Journey::endTime>},
    {ID_COLUMN_DRIVING_TIME, IDS_COLUMN_DRIVING_TIME, IDS_COLUMN_DRIVING_TIME, DrivingTimeText,
     ByDrivingTime},
    {ID_COLUMN_START_MILEAGE, IDS_COLUMN_START_MILEAGE_MILES, IDS_COLUMN_START_MILEAGE_KM,
     DistanceText<&Journey::startMileage, kMileageDecimals>, ByValue<&Journey::startMileage>},
    {ID_COLUMN_END_MILEAGE, IDS_COLUMN_END_MILEAGE_MILES, IDS_COLUMN_END_MILEAGE_KM,
     DistanceText<&Journey::endMileage, kMileageDecimals>, ByValue<&Journey::endMileage>},
    {ID_COLUMN_START_LATITUDE, IDS_COLUMN_START_LATITUDE, IDS_COLUMN_START_LATITUDE,
     NumberText<&Journey::startLatitude, kDegreeDecimals>, ByValue<&Journey::startLatitude>},
    {ID_COLUMN_START_LONGITUDE, IDS_COLUMN_START_LONGITUDE, IDS_COLUMN_START_LONGITUDE,
     NumberText<&Journey::startLongitude, kDegreeDecimals>, ByValue<&Journey::startLongitude>},
    {ID_COLUMN_END_LATITUDE, IDS_COLUMN_END_LATITUDE, IDS_COLUMN_END_LATITUDE,
     NumberText<&Journey::endLatitude, kDegreeDecimals>, ByValue<&Journey::endLatitude>},
    {ID_COLUMN_END_LONGITUDE, IDS_COLUMN_END_LONGITUDE, IDS_COLUMN_END_LONGITUDE,
     NumberText<&Journey::endLongitude, kDegreeDecimals>, ByValue<&Journey::endLongitude>},
    {ID_COLUMN_DISTANCE, IDS_COLUMN_DISTANCE_MILES, IDS_COLUMN_DISTANCE_KM,
     DistanceText<&Journey::distance, kMileageDecimals>, ByValue<&Journey::distance>},
    {ID_COLUMN_SPEED, IDS_COLUMN_SPEED_MPH, IDS_COLUMN_SPEED_KMH, SpeedText<&Journey::averageSpeed>,
     ByValue<&Journey::averageSpeed>},
    {ID_COLUMN_START_ADDRESS, IDS_COLUMN_START_ADDRESS, IDS_COLUMN_START_ADDRESS,
     PlainText<&Journey::startAddress>, ByValue<&Journey::startAddress>},
    {ID_COLUMN_END_ADDRESS, IDS_COLUMN_END_ADDRESS, IDS_COLUMN_END_ADDRESS, PlainText<&Journey::endAddress>,
     ByValue<&Journey::endAddress>},
    {ID_COLUMN_NOTE, IDS_COLUMN_NOTE, IDS_COLUMN_NOTE, NoteText, ByValue<&Journey::note>},
}};

// The same contract as the journey table, with kPointColumnCount rows. The distance passes true
// for AlreadyScaled and has a title in metres, while the cumulative distance leaves it false and
// has one in kilometres, so a title and its template arguments must change together.
const std::array<ListColumn<PointRecord>, kPointColumnCount> kPointColumns = {{
    {ID_POINT_COLUMN_TIME, IDS_POINT_COLUMN_TIME, IDS_POINT_COLUMN_TIME, TimeText<&Point::time>,
     ByValue<&Point::time>},
    {ID_POINT_COLUMN_LATITUDE, IDS_POINT_COLUMN_LATITUDE, IDS_POINT_COLUMN_LATITUDE,
     NumberText<&Point::latitude, kDegreeDecimals>, ByValue<&Point::latitude>},
    {ID_POINT_COLUMN_LONGITUDE, IDS_POINT_COLUMN_LONGITUDE, IDS_POINT_COLUMN_LONGITUDE,
     NumberText<&Point::longitude, kDegreeDecimals>, ByValue<&Point::longitude>},
    // From the previous point.
    {ID_POINT_COLUMN_DISTANCE, IDS_POINT_COLUMN_DISTANCE_MILES, IDS_POINT_COLUMN_DISTANCE_METRES,
     DistanceText<&Point::distance, kMileageDecimals, true>, ByValue<&Point::distance>},
    {ID_POINT_COLUMN_CUMULATIVE, IDS_POINT_COLUMN_CUMULATIVE_MILES, IDS_POINT_COLUMN_CUMULATIVE_KM,
     DistanceText<&Point::cumulativeDistance, kCumulativeDecimals>, ByValue<&Point::cumulativeDistance>},
    {ID_POINT_COLUMN_SPEED, IDS_POINT_COLUMN_SPEED_MPH, IDS_POINT_COLUMN_SPEED_KMH, SpeedText<&Point::speed>,
     ByValue<&Point::speed>},
}};

// For "ab\r\ncd" the line feed is at 3 and the carriage return at 2, so the result is "ab". A note
// that starts with a line feed gives an empty text.
std::string FirstLineOfNote(const std::string& note) {
    const auto lineFeed = note.find('\n');
    if (lineFeed == std::string::npos)
        return note;
    // Without the test for zero, lineFeed - 1 would wrap round and index far outside the note.
    const bool carriageReturn = lineFeed > 0 && note[lineFeed - 1] == '\r';
    return note.substr(0, carriageReturn ? lineFeed - 1 : lineFeed);
}

std::string JourneyCellText(const JourneyRecord& journey, std::size_t column, const CellFormat& format) {
    return column < kJourneyColumns.size() ? kJourneyColumns[column].text(journey, format) : std::string();
}

std::string PointCellText(const PointRecord& point, std::size_t column, const CellFormat& format) {
    return column < kPointColumns.size() ? kPointColumns[column].text(point, format) : std::string();
}

// The table's functions return only -1, 0 or 1, so a caller can negate the result for descending
// order.
int CompareJourneys(const JourneyRecord& first, const JourneyRecord& second, std::size_t column) {
    return column < kJourneyColumns.size() ? kJourneyColumns[column].compare(first, second) : 0;
}

int ComparePoints(const PointRecord& first, const PointRecord& second, std::size_t column) {
    return column < kPointColumns.size() ? kPointColumns[column].compare(first, second) : 0;
}
