/*
 * Checks the text of list cells and the order of list columns for journeys and points. A record
 * with stored values in metres, metres per second and seconds goes to JourneyCellText or
 * PointCellText with a unit, a separator and a date pattern, and the resulting text is compared.
 * The decimal helpers are tested first on their own. Ordering is tested separately through one
 * template, because it works on the stored values and not on the cell text.
 */
#include "LODRUN/document/DecimalText.h"
#include "LODRUN/document/JourneyListColumns.h"
#include "LODRUN/document/LocalTimes.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <functional>

namespace {

struct Separated {
    const char* separator;
    const char* expected;
};

TEST(DecimalTextTest, ThePointBecomesTheWholeFirstCharacterOfTheSeparator) {
    // The literals are split after each separator because a hex escape takes in every hex digit
    // that follows: the 5 after \xAB would otherwise become part of the escape. An empty separator
    // leaves the points alone.
    const Separated cases[] = {
        {",", "12,5 and 3,25"},
        {"\xD9\xAB", "12\xD9\xAB"
                     "5 and 3\xD9\xAB"
                     "25"}, // two bytes: U+066B
        {"\xE2\x8E\x96", "12\xE2\x8E\x96"
                         "5 and 3\xE2\x8E\x96"
                         "25"},  // three bytes: U+2396
        {",.", "12,5 and 3,25"}, // only the first character
        {"", "12.5 and 3.25"},
    };
    for (const Separated& c : cases)
        EXPECT_EQ(LocaliseDecimal("12.5 and 3.25", c.separator), c.expected) << c.separator;
}

TEST(DecimalTextTest, NumbersAreWrittenWithAPointWhateverTheProcessLocale) {
    // Under this locale printf itself writes a comma, so the test shows that the helper does not
    // depend on it. Without the locale installed nothing could be proved, hence the skip.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    const std::string text = FixedDecimalText(12.345, 1);
    // The locale belongs to the whole process, so it is reset before the checks and later tests do
    // not inherit it.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(text, "12.3");
    EXPECT_EQ(FixedDecimalText(-0.0625, 3), "-0.062"); // halves to even, as printf
}

// Values chosen to give easy results: 160934.4 m is 100 miles, 10 m/s is 36 km/h or 22.4 mph, and
// 25 hours is one day and one hour. The address contains points, which must survive a comma
// separator.
JourneyRecord journey() {
    JourneyRecord record;
    record.startTime = LocalTimeOf("2024-05-01 08:00:00");
    record.endTime = record.startTime + 25 * 3600;
    record.startMileage = 12345.6f;
    record.startLatitude = 51.5f;
    record.distance = 160934.4f;
    record.averageSpeed = 10;
    record.startAddress = "1.5 High St.";
    return record;
}

struct Cell {
    DWORD units;
    const char* separator;
    std::size_t column;
    const char* expected;
};

TEST(JourneyListTextTest, JourneyCellsConvertAndLocaliseNumbersOnly) {
    // Column 3 holds 12345.6 m, which gives 12.3 km or 12345.6 / 1609.344 = 7.7 miles. Units 2
    // shows that an unknown unit falls back to kilometres for distances but leaves speeds in
    // metres per second.
    const Cell cases[] = {
        {1, ",", 3, "12,3"},             // km
        {0, ",", 3, "7,7"},              // miles
        {0, ".", 9, "100.0"},            // miles
        {0, ".", 10, "22.4"},            // mph
        {1, ".", 10, "36.0"},            // km/h
        {2, ".", 10, "10.0"},            // metres per second, unconverted
        {2, ".", 9, "160.9"},            // any units but miles: km
        {1, ",", 5, "51,500000"},        // degrees
        {1, ",", 0, "01.05.2024 08:00"}, // dates keep their own points
        {1, ",", 2, "1 days 01:00:00"},  // a day or more
        {1, ",", 11, "1.5 High St."},    // texts as stored
    };
    for (const Cell& c : cases)
        EXPECT_EQ(JourneyCellText(journey(), c.column, {c.units, c.separator, "%d.%m.%Y %H:%M"}), c.expected)
            << "column " << c.column << ", units " << c.units;
    // One second short of an hour. Below a full day the text has no day part, and this column
    // needs neither a unit nor a date pattern.
    JourneyRecord shortJourney = journey();
    shortJourney.endTime = shortJourney.startTime + 3599;
    EXPECT_EQ(JourneyCellText(shortJourney, 2, {}), "00:59:59");
}

TEST(JourneyListTextTest, PointCellsShowTheirDistanceInMetresOrThousandthsOfAMile) {
    PointRecord point;
    point.distance = 1234.56f;
    point.cumulativeDistance = 12345.6f;
    point.speed = 10;
    // The step of 1234.56 m is shown in metres, or as 767.1 thousandths of a mile, with one
    // decimal. The running total of 12345.6 m is shown in whole units of kilometres or miles with
    // three decimals: 12.346 or 7.671.
    const Cell cases[] = {
        {1, ",", 3, "1234,6"}, {0, ",", 3, "767,1"}, {1, ",", 4, "12,346"},
        {0, ",", 4, "7,671"},  {0, ",", 5, "22,4"},  {1, ",", 2, "0,000000"},
    };
    for (const Cell& c : cases)
        EXPECT_EQ(PointCellText(point, c.column, {c.units, c.separator, ""}), c.expected)
            << "column " << c.column << ", units " << c.units;
}

TEST(JourneyListTextTest, ANoteShowsItsFirstLineWithoutTheLineBreak) {
    const std::pair<const char*, const char*> cases[] = {
        {"first\r\nsecond", "first"}, // as stored from an edit
        {"ab\ncd", "ab"},             // a bare line feed keeps the character before it
        {"whole", "whole"},
        {"\nbelow", ""},
        {"a\r\r\nb", "a\r"}, // only the one carriage return of the break
    };
    for (const auto& [note, shown] : cases) {
        JourneyRecord record;
        record.note = note;
        EXPECT_EQ(JourneyCellText(record, 13, {}), shown) << note;
    }
}

// Each column orders by its stored value: a record made greater in that
// field alone comes after, the same record compares equal.
template <class Record, std::size_t Count>
void ExpectEachColumnOrders(int (*compare)(const Record&, const Record&, std::size_t), const Record& base,
                            const std::array<std::function<void(Record&)>, Count>& makeGreater) {
    // Both directions are compared, and the results must be exactly -1 and 1, not just of the
    // right sign. Each column needs its own function in makeGreater: a missing one would be an
    // empty std::function, which throws when called.
    for (std::size_t column = 0; column < Count; ++column) {
        Record later = base;
        makeGreater[column](later);
        EXPECT_EQ(compare(base, base, column), 0) << column;
        EXPECT_EQ(compare(base, later, column), -1) << column;
        EXPECT_EQ(compare(later, base, column), 1) << column;
    }
    // An index one past the last column compares as equal. For journeys the base differs from an
    // empty record, so the 0 really comes from the index.
    EXPECT_EQ(compare(base, Record{}, Count), 0);
}

TEST(JourneyListOrderTest, EveryColumnOrdersByItsOwnStoredValue) {
    using J = JourneyRecord;
    // The driving time starts at 5000 - 1000 = 4000 s, and a later end alone makes it 4001. The
    // note has two lines so that a change in the second can be told from one in the first.
    J journey;
    journey.startTime = 1000;
    journey.endTime = 5000;
    journey.note = "a\nz";
    // The template arguments are written out because the column count cannot be deduced from a
    // braced list of lambdas.
    ExpectEachColumnOrders<J, kJourneyColumnCount>(
        CompareJourneys, journey,
        {[](J& j) { j.startTime += 1; }, [](J& j) { j.endTime += 1; },
         [](J& j) { j.endTime += 1; }, // the driving time
         [](J& j) { j.startMileage = 1; }, [](J& j) { j.endMileage = 1; }, [](J& j) { j.startLatitude = 1; },
         [](J& j) { j.startLongitude = 1; }, [](J& j) { j.endLatitude = 1; },
         [](J& j) { j.endLongitude = 1; }, [](J& j) { j.distance = 1; }, [](J& j) { j.averageSpeed = 1; },
         [](J& j) { j.startAddress = "a"; }, [](J& j) { j.endAddress = "a"; },
         [](J& j) { j.note = "a\nzz"; }}); // the whole note, not its first line
    using P = PointRecord;
    ExpectEachColumnOrders<P, kPointColumnCount>(
        ComparePoints, {},
        {[](P& p) { p.time = 1; }, [](P& p) { p.latitude = 1; }, [](P& p) { p.longitude = 1; },
         [](P& p) { p.distance = 1; }, [](P& p) { p.cumulativeDistance = 1; }, [](P& p) { p.speed = 1; }});
}

} // namespace
