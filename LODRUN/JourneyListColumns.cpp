/*
 * Turns journey and point records into cell texts, and orders two records by a column. Texts pass
 * through unit conversion, fixed decimals and the user's separator, while comparisons use the raw
 * fields, so neither units nor separators affect sorting. The case numbers in all four switches
 * are positions in kJourneyColumns or kPointColumns; moving a column means changing its table, its
 * text function and its compare function together.
 */
#include "LODRUN/JourneyListColumns.h"

#include "LODRUN/DecimalText.h"
#include "LODRUN/DrivingTimeText.h"
#include "LODRUN/JourneyTimeText.h"
#include "LODRUN/UnitConversions.h"

#include <compare>

namespace {

// Speeds and the distance between two points use this precision too.
constexpr int kMileageDecimals = 1;
constexpr int kDegreeDecimals = 6;
constexpr int kCumulativeDecimals = 3;

std::string Number(float value, int decimals, const CellFormat& format) {
    return LocaliseDecimal(FixedDecimalText(static_cast<double>(value), decimals), format.decimalSeparator);
}

std::string Distance(float metres, const CellFormat& format) {
    return Number(ConvertDistance(metres, false, format.units), kMileageDecimals, format);
}

std::string Speed(float metresPerSecond, const CellFormat& format) {
    return Number(ConvertSpeed(metresPerSecond, format.units), kMileageDecimals, format);
}

// Reduces a three-way comparison to -1, 0 or 1. Floats compare as a partial order, so a NaN on
// either side is neither less nor greater and gives 0.
template <class Value> int Order(const Value& first, const Value& second) {
    const auto order = first <=> second;
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace

std::string FirstLineOfNote(const std::string& note) {
    const auto lineFeed = note.find('\n');
    if (lineFeed == std::string::npos)
        return note;
    // The test for a position above 0 keeps the index valid when the note starts with a line feed.
    // For "ab\r\ncd" the line feed is at 3 and the carriage return at 2, so the first 2
    // characters, "ab", are kept.
    const bool carriageReturn = lineFeed > 0 && note[lineFeed - 1] == '\r';
    return note.substr(0, carriageReturn ? lineFeed - 1 : lineFeed);
}

std::string JourneyCellText(const JourneyRecord& j, std::size_t column, const CellFormat& format) {
    switch (column) {
    case 0:
        return FormatJourneyTime(j.startTime, format.dateTimeFormat);
    case 1:
        return FormatJourneyTime(j.endTime, format.dateTimeFormat);
    case 2:
        // An end before the start gives a negative span, which is shown with a minus sign.
        return FormatDrivingTime(j.endTime - j.startTime);
    case 3:
        return Distance(j.startMileage, format);
    case 4:
        return Distance(j.endMileage, format);
    case 5:
        return Number(j.startLatitude, kDegreeDecimals, format);
    case 6:
        return Number(j.startLongitude, kDegreeDecimals, format);
    case 7:
        return Number(j.endLatitude, kDegreeDecimals, format);
    case 8:
        return Number(j.endLongitude, kDegreeDecimals, format);
    case 9:
        return Distance(j.distance, format);
    case 10:
        return Speed(j.averageSpeed, format);
    case 11:
        return j.startAddress;
    case 12:
        return j.endAddress;
    case 13:
        return FirstLineOfNote(j.note);
    default:
        return {};
    }
}

std::string PointCellText(const PointRecord& p, std::size_t column, const CellFormat& format) {
    switch (column) {
    case 0:
        return FormatJourneyTime(p.time, format.dateTimeFormat);
    case 1:
        return Number(p.latitude, kDegreeDecimals, format);
    case 2:
        return Number(p.longitude, kDegreeDecimals, format);
    case 3: // metres, or thousandths of a mile
        return Number(ConvertDistance(p.distance, true, format.units), kMileageDecimals, format);
    case 4:
        return Number(ConvertDistance(p.cumulativeDistance, false, format.units), kCumulativeDecimals,
                      format);
    case 5:
        return Speed(p.speed, format);
    default:
        return {};
    }
}

int CompareJourneys(const JourneyRecord& a, const JourneyRecord& b, std::size_t column) {
    switch (column) {
    case 0:
        return Order(a.startTime, b.startTime);
    case 1:
        return Order(a.endTime, b.endTime);
    case 2:
        // Compares seconds because the texts would sort wrongly: 86400 shows as "1 days 00:00:00"
        // and 82800 as "23:00:00", yet as text the longer span would come first.
        return Order(a.endTime - a.startTime, b.endTime - b.startTime);
    case 3:
        return Order(a.startMileage, b.startMileage);
    case 4:
        return Order(a.endMileage, b.endMileage);
    case 5:
        return Order(a.startLatitude, b.startLatitude);
    case 6:
        return Order(a.startLongitude, b.startLongitude);
    case 7:
        return Order(a.endLatitude, b.endLatitude);
    case 8:
        return Order(a.endLongitude, b.endLongitude);
    case 9:
        return Order(a.distance, b.distance);
    case 10:
        return Order(a.averageSpeed, b.averageSpeed);
    case 11: // byte-wise, case-sensitive
        return Order(a.startAddress, b.startAddress);
    case 12:
        return Order(a.endAddress, b.endAddress);
    case 13:
        // Compares the whole note, so two rows showing the same first line can still be ordered by
        // later lines that the cell leaves out.
        return Order(a.note, b.note);
    default:
        return 0;
    }
}

int ComparePoints(const PointRecord& a, const PointRecord& b, std::size_t column) {
    switch (column) {
    case 0:
        return Order(a.time, b.time);
    case 1:
        return Order(a.latitude, b.latitude);
    case 2:
        return Order(a.longitude, b.longitude);
    case 3:
        return Order(a.distance, b.distance);
    case 4:
        return Order(a.cumulativeDistance, b.cumulativeDistance);
    case 5:
        return Order(a.speed, b.speed);
    default:
        return 0;
    }
}
