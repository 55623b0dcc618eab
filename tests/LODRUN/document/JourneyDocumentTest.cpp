/*
 * Runs the journey document against a real database: tests insert points, set filters in
 * m_settings, and compare the journeys, distances and odometer readings that rebuilt() gives.
 * Later tests delete, retype and edit journeys, also while the file is replaced beneath them, and
 * read the rows back to see which points changed. Expected values name points by their number,
 * which follows insertion order from 1, so a row added in the middle of a list shifts the numbers
 * after it.
 */
#include "LODRUN/document/GreatCircleDistance.h"
#include "LODRUN/document/JourneyEdit.h"
#include "LODRUN/document/PointQueries.h"
#include "platform/localdb/Compaction.h"
#include "tests/LODRUN/document/JourneyFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

using namespace journey_testing;
using testing::ElementsAre;

namespace {

class JourneyDocumentTest : public JourneyFixture {};

// An independent double-precision haversine on the same sphere.
double sphericalDistance(double lat1, double lon1, double lat2, double lon2) {
    const double radians = M_PI / 180;
    const double a = std::sin((lat2 - lat1) * radians / 2);
    const double b = std::sin((lon2 - lon1) * radians / 2);
    const double h = a * a + std::cos(lat1 * radians) * std::cos(lat2 * radians) * b * b;
    // Taking atan2 of both roots keeps its precision when h is close to 1, where an arcsine of the
    // root would lose digits.
    return 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h)) * 6371000;
}

TEST_F(JourneyDocumentTest, CutsJourneysInPointOrderAndChainsTheOdometer) {
    const auto device = addDevice(m_serial);
    // The second device must be added straight after the first, because its points are inserted
    // below under device + 1.
    addDevice("C00100002");
    addPoints(device, {
                          {"2024-05-01 07:00:00", 51.0, 0.0, 0},    // before the first start: no journey
                          {"2024-05-01 08:00:00", 51.0, 0.0, 1, 1}, // journey 1
                          {"2024-05-01 08:10:00", 51.1, 0.0, 0, 1},
                          {"2024-05-01 08:20:00", 51.1, 0.1, 0, 1},
                          {"2024-05-01 09:00:00", 52.0, 1.0, 1, 0}, // journey 2: one point
                          {"2024-05-01 10:00:00", 52.0, 1.0, 1, 3}, // journey 3
                          {"2024-05-01 10:30:00", 52.2, 1.0, 0, 3},
                      });
    // These times fall inside journey 1, so a query that mixed devices would change its points and
    // its distance.
    addPoints(device + 1,
              {{"2024-05-01 08:05:00", 10.0, 10.0, 1, 2}, {"2024-05-01 08:06:00", 11.0, 10.0, 0, 2}});
    // The odometer of the first journey shown starts from this offset; each later journey starts
    // where the one before it ended.
    m_settings.OdoOffset = 1000;

    const CLodrunDoc& doc = rebuilt();

    ASSERT_EQ(doc.m_journeys.size(), 3u);
    const JourneyRecord& first = doc.m_journeys[0];
    EXPECT_EQ(first.type, kTypeBusiness);
    EXPECT_EQ(first.startPointId, 2u);
    EXPECT_EQ(first.endPointId, 4u);
    EXPECT_EQ(first.startTime, at("2024-05-01 08:00:00"));
    EXPECT_EQ(first.endTime, at("2024-05-01 08:20:00"));
    EXPECT_FLOAT_EQ(first.startMileage, 1000);
    const double expected = sphericalDistance(51.0, 0.0, 51.1, 0.0) + sphericalDistance(51.1, 0.0, 51.1, 0.1);
    // The tolerance is relative, one part in 100000, because the document keeps distances as float
    // while the expected value is a double.
    EXPECT_NEAR(first.distance, expected, expected * 1e-5);
    EXPECT_FLOAT_EQ(first.endMileage, first.startMileage + first.distance);
    // From 08:00 to 08:20 is 1200 seconds. The speed is distance over the whole time, not an
    // average of segment speeds.
    EXPECT_FLOAT_EQ(first.averageSpeed, first.distance / 1200);

    const JourneyRecord& single = doc.m_journeys[1];
    EXPECT_EQ(single.type, kTypeUncategorized);
    // A start followed directly by another start makes a journey of one point, which has neither
    // distance nor duration. Its speed must be 0 rather than the result of dividing zero by zero,
    // and it passes the odometer on unchanged.
    EXPECT_EQ(single.startPointId, single.endPointId);
    EXPECT_EQ(single.distance, 0);
    EXPECT_EQ(single.averageSpeed, 0);
    EXPECT_FLOAT_EQ(single.startMileage, first.endMileage);
    EXPECT_FLOAT_EQ(doc.m_journeys[2].startMileage, single.endMileage);

    // Types in stored order 0, 1, 3, named 34207 plus the stored value; the other device's 2 is absent.
    EXPECT_THAT(doc.m_typeNames, ElementsAre("text 34207", "text 34208", "text 34210"));
    EXPECT_EQ(doc.GetTitle(), m_serial);
    // A journey's key is derived from the number of its first point, here 2.
    EXPECT_EQ(doc.GetJourneyStart(JourneyKeyOf(2)), first.startTime);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(JourneyDocumentTest, TimeThatDoesNotAdvanceGivesNoSpeed) {
    addPoints(addDevice(m_serial),
              {{"2024-05-01 08:00:00", 51.0, 0.0, 1}, {"2024-05-01 08:00:00", 51.1, 0.0, 0}});
    const CLodrunDoc& doc = rebuilt();
    ASSERT_EQ(doc.m_journeys.size(), 1u);
    // The points lie apart but share a second, so dividing by the elapsed time would give
    // infinity.
    EXPECT_GT(doc.m_journeys[0].distance, 0);
    EXPECT_EQ(doc.m_journeys[0].averageSpeed, 0);
}

TEST_F(JourneyDocumentTest, ASerialHoldingAQuoteIsBoundNotSpliced) {
    // Spliced into the SQL text, the quote would end the literal and the OR would match every
    // device, bringing in the 09:00 journey of the second one.
    m_serial = "C0'01 OR '1'='1";
    addPoints(addDevice(m_serial), {{"2024-05-01 08:00:00", 51.0, 0.0, 1}});
    addPoints(addDevice("C00100001"), {{"2024-05-01 09:00:00", 51.0, 0.0, 1}});
    const CLodrunDoc& doc = rebuilt();
    ASSERT_EQ(doc.m_journeys.size(), 1u);
    EXPECT_EQ(doc.m_journeys[0].startTime, at("2024-05-01 08:00:00"));
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(JourneyDocumentTest, DistancesAgreeWithADoublePrecisionSphereAndStayFinite) {
    struct Case {
        float lat1, lon1, lat2, lon2;
    };
    // The cases run from journeys between continents down to a segment of about 100 metres, where
    // a formula working in float loses digits most easily.
    for (const Case& c : {Case{51.5f, -0.12f, 48.85f, 2.35f}, Case{-33.9f, 151.2f, 40.7f, -74.0f},
                          Case{0, 0, 0, 0.001f}, Case{10, 20, 10.0001f, 20.0001f}}) {
        // The expected value is computed from the same float coordinates, so the error of storing
        // a number like 51.1 as float does not count against the result.
        const double expected = sphericalDistance(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(GreatCircleDistance(c.lat1, c.lon1, c.lat2, c.lon2), expected, expected * 1e-5)
            << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
    }
    // Opposite points and latitudes beyond the poles bring the haversine term to its limit of 1 or
    // near it, where rounding may carry it past and a root or arcsine would give NaN.
    for (const Case& c : {Case{0, 0, 0, 180}, Case{45, 10, -45, -170}, Case{95, 0, -95, 0},
                          Case{400, 0, -400, 0}, Case{90, 0, -90, 0}}) {
        const float distance = GreatCircleDistance(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_TRUE(std::isfinite(distance)) << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2;
        // No two points on the sphere are further apart than half its circumference; the factor
        // leaves room for float rounding.
        EXPECT_LE(distance, 6371000 * M_PI * 1.0001);
    }
}

TEST_F(JourneyDocumentTest, AnOutOfRangePointLeavesLaterOdometersFinite) {
    const auto device = addDevice(m_serial);
    // Every start reading is taken from the journey before, so a NaN in this first journey would
    // spread to the second, whose own points are ordinary.
    addPoints(device, {{"2024-05-01 08:00:00", 95.0, 0.0, 1},
                       {"2024-05-01 08:10:00", -95.0, 180.0, 0},
                       {"2024-05-01 09:00:00", 51.0, 0.0, 1},
                       {"2024-05-01 09:10:00", 51.1, 0.0, 0}});
    const CLodrunDoc& doc = rebuilt();
    ASSERT_EQ(doc.m_journeys.size(), 2u);
    for (const JourneyRecord& journey : doc.m_journeys) {
        EXPECT_TRUE(std::isfinite(journey.distance));
        EXPECT_TRUE(std::isfinite(journey.endMileage));
    }
}

struct ClauseCase {
    // The switches stand in the order b, c, p, u, but the clause lists their stored types as 1, 2,
    // 3, 0: b gives 1, p gives 2, c gives 3 and u gives 0.
    DWORD b, c, p, u, f, t;
    const char* sql;
};

TEST_F(JourneyDocumentTest, FilterClauseForms) {
    // The text is compared character for character, including the space that ends the type
    // condition and the one that begins a date condition. With no type switched on there is still
    // a condition, one that none of the types 0 to 3 meets.
    const ClauseCase cases[] = {
        {1, 1, 1, 1, 0, 0, "(Points.JourneyType in (1,2,3,0)) "},
        {0, 0, 0, 0, 0, 0, "(Points.JourneyType = 256) "},
        {0, 1, 0, 1, 0, 0, "(Points.JourneyType in (3,0)) "},
        {0, 0, 1, 0, 0, 0, "(Points.JourneyType in (2)) "},
        {1, 0, 0, 0, 1, 0, "(Points.JourneyType in (1))  AND (Points.DateTime >= :from)"},
        {1, 0, 0, 0, 0, 1, "(Points.JourneyType in (1))  AND (Points.DateTime <= :to)"},
        {1, 0, 0, 0, 1, 1,
         "(Points.JourneyType in (1))  AND (Points.DateTime >= :from) AND (Points.DateTime <= :to)"},
    };
    addDevice(m_serial);
    // Both times stay set for all cases; only the switches F and T decide whether a bound enters
    // the clause.
    m_settings.TF = at("2024-05-01 08:00:00");
    m_settings.TT = at("2024-05-02 18:30:00");
    for (const ClauseCase& c : cases) {
        m_settings.B = c.b, m_settings.C = c.c, m_settings.P = c.p, m_settings.U = c.u;
        m_settings.F = c.f, m_settings.T = c.t;
        CLodrunDoc doc(*this);
        const FilterClause clause = doc.BuildFilterClause();
        EXPECT_EQ(clause.sql, c.sql);
        // The times travel beside the SQL as values for :from and :to, and a bound that is off has
        // no value at all.
        EXPECT_EQ(clause.from, c.f ? std::optional<std::string>("2024-05-01 08:00:00") : std::nullopt);
        EXPECT_EQ(clause.to, c.t ? std::optional<std::string>("2024-05-02 18:30:00") : std::nullopt);
    }
}

struct SelectionCase {
    DWORD b, c, p, u, f, t;
    std::vector<DWORD> startPoints; // of the journeys shown
};

TEST_F(JourneyDocumentTest, EachFilterFormSelectsItsJourneys) {
    addPoints(addDevice(m_serial), {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1},   // 1 business
                                    {"2024-05-01 08:10:00", 51.1, 0.0, 0, 1},   // 2
                                    {"2024-05-02 08:00:00", 51.0, 0.0, 1, 2},   // 3 personal
                                    {"2024-05-03 08:00:00", 51.0, 0.0, 1, 3},   // 4 commute
                                    {"2024-05-04 08:00:00", 51.0, 0.0, 1, 0},   // 5 uncategorized
                                    {"2024-05-04 08:30:00", 51.2, 0.0, 0, 0}}); // 6
    // The window runs from midnight on 2 May to noon on 3 May, so with both bounds on only the
    // journeys from points 3 and 4 can remain.
    m_settings.TF = at("2024-05-02 00:00:00");
    m_settings.TT = at("2024-05-03 12:00:00");
    // In the last case business and personal are both on, but the business journey is dated 1 May
    // and falls outside the window, leaving point 3.
    const SelectionCase cases[] = {
        {1, 1, 1, 1, 0, 0, {1, 3, 4, 5}}, {1, 0, 0, 0, 0, 0, {1}},    {0, 1, 0, 0, 0, 0, {4}},
        {0, 0, 1, 0, 0, 0, {3}},          {0, 0, 0, 1, 0, 0, {5}},    {1, 1, 1, 1, 1, 0, {3, 4, 5}},
        {1, 1, 1, 1, 0, 1, {1, 3, 4}},    {1, 1, 1, 1, 1, 1, {3, 4}}, {1, 0, 1, 0, 1, 1, {3}},
    };
    for (const SelectionCase& c : cases) {
        m_settings.B = c.b, m_settings.C = c.c, m_settings.P = c.p, m_settings.U = c.u;
        m_settings.F = c.f, m_settings.T = c.t;
        std::vector<DWORD> shown;
        for (const JourneyRecord& journey : rebuilt().m_journeys)
            shown.push_back(journey.startPointId);
        // The message spells out the switches, since a failure in the loop would not otherwise
        // tell which case it came from.
        EXPECT_EQ(shown, c.startPoints) << c.b << c.c << c.p << c.u << " F" << c.f << " T" << c.t;
    }
}

TEST_F(JourneyDocumentTest, NoTypeShownGivesAnEmptyDocument) {
    addPoints(addDevice(m_serial), {{"2024-05-01 08:00:00", 51.0, 0.0, 1}});
    m_settings.B = m_settings.C = m_settings.P = m_settings.U = 0;
    const CLodrunDoc& doc = rebuilt();
    EXPECT_TRUE(doc.m_journeys.empty());
    // The list of type names follows the filter as well: the device does have a point of a stored
    // type, yet no name is offered.
    EXPECT_TRUE(doc.m_typeNames.empty());
}

TEST_F(JourneyDocumentTest, AToBoundInsideAJourneyAdmitsTheWholeJourney) {
    addPoints(addDevice(m_serial), {{"2024-05-01 08:00:00", 51.0, 0.0, 1},
                                    {"2024-05-01 08:30:00", 51.1, 0.0, 0},
                                    {"2024-05-01 09:00:00", 51.2, 0.0, 0},
                                    {"2024-05-01 10:00:00", 51.3, 0.0, 1},
                                    {"2024-05-01 10:10:00", 51.4, 0.0, 0}});
    m_settings.T = 1;
    // The bound falls between the first and second points. The journey still runs to its third
    // point at 09:00, while the one starting at 10:00 stays out.
    m_settings.TT = at("2024-05-01 08:15:00");
    const CLodrunDoc& doc = rebuilt();
    ASSERT_EQ(doc.m_journeys.size(), 1u);
    EXPECT_EQ(doc.m_journeys[0].endTime, at("2024-05-01 09:00:00"));

    m_settings.F = 1;
    m_settings.TF = at("2024-05-01 08:30:00"); // after the start: the journey's rows have no start
    m_settings.TT = at("2024-05-01 10:05:00");
    const CLodrunDoc& later = rebuilt();
    ASSERT_EQ(later.m_journeys.size(), 1u);
    EXPECT_EQ(later.m_journeys[0].startTime, at("2024-05-01 10:00:00"));
    EXPECT_EQ(later.m_journeys[0].endTime, at("2024-05-01 10:10:00"));
    // The rows of 08:30 and 09:00 meet both bounds but follow no start, so they form no journey.
    // The odometer then begins at the offset, as distance that the filter hides is not counted.
    EXPECT_FLOAT_EQ(later.m_journeys[0].startMileage, m_settings.OdoOffset);
}

TEST_F(JourneyDocumentTest, LoadPointsGivesSegmentsAndSpeeds) {
    addPoints(addDevice(m_serial), {{"2024-05-01 08:00:00", 51.0, 0.0, 1},
                                    {"2024-05-01 08:00:10", 51.001, 0.0, 0},
                                    {"2024-05-01 08:00:10", 51.002, 0.0, 0},
                                    {"2024-05-01 08:00:30", 51.003, 0.0, 0}});
    CLodrunDoc& doc = rebuilt();
    // The arguments are the first and last point numbers, both included, so point 4 is left out.
    ASSERT_TRUE(doc.LoadPoints(1, 3).ok());
    ASSERT_EQ(doc.m_points.size(), 3u);
    // The first loaded point has no predecessor to measure from.
    EXPECT_EQ(doc.m_points[0].distance, 0);
    EXPECT_NEAR(doc.m_points[1].speed, doc.m_points[1].distance / 10, 1e-4);
    // Points 2 and 3 share a second: the segment keeps its distance and adds to the running total,
    // but gets no speed.
    EXPECT_EQ(doc.m_points[2].speed, 0);
    EXPECT_FLOAT_EQ(doc.m_points[2].cumulativeDistance, doc.m_points[1].distance + doc.m_points[2].distance);
    EXPECT_EQ(doc.m_pointMap.at(3).pointId, 3u);
}

// Neighbours that share a second with the journey, a journey with the same
// start time on another device row, and the other device.
class JourneyEditTest : public JourneyFixture {
protected:
    void SetUp() override {
        const auto device = addDevice(m_serial);
        const auto other = addDevice("C00100002");
        // The times are chosen so that neither a start time nor a time span identifies a journey;
        // only the range of point numbers does.
        addPoints(device, {{"2024-10-27 01:30:00", 51.0, 0.0, 1, 1},   // 1: journey A
                           {"2024-10-27 01:40:00", 51.1, 0.0, 0, 1},   // 2
                           {"2024-10-27 01:40:00", 51.1, 0.0, 1, 2},   // 3: journey B, same second as A's end
                           {"2024-10-27 01:50:00", 51.2, 0.0, 0, 2},   // 4
                           {"2024-10-27 01:30:00", 51.3, 0.0, 1, 3},   // 5: journey C, A's start time again
                           {"2024-10-27 01:35:00", 51.4, 0.0, 0, 3}}); // 6
        addPoints(other, {{"2024-10-27 01:40:00", 10.0, 0.0, 1, 1}});  // 7
    }
};

TEST_F(JourneyEditTest, DeleteTouchesExactlyTheJourneysPoints) {
    CLodrunDoc& doc = rebuilt();
    ASSERT_EQ(doc.m_journeys.size(), 3u);
    ASSERT_TRUE(doc.DeleteJourney(JourneyKeyOf(1)).ok());
    // Each row reads point number, bar, journey type. Deleting by time would also have taken point
    // 3, which shares 01:40 with the end of journey A, or point 5, which shares its start.
    EXPECT_THAT(pointRows(), ElementsAre("3|2", "4|2", "5|3", "6|3", "7|1"));
    ASSERT_TRUE(doc.DeleteJourney(JourneyKeyOf(5)).ok());
    EXPECT_THAT(pointRows(), ElementsAre("3|2", "4|2", "7|1"));
}

TEST_F(JourneyEditTest, RetypeTouchesExactlyTheJourneysPoints) {
    CLodrunDoc& doc = rebuilt();
    ASSERT_TRUE(doc.SetJourneyType(JourneyKeyOf(3), 0).ok());
    EXPECT_THAT(pointRows(), ElementsAre("1|1", "2|1", "3|0", "4|0", "5|3", "6|3", "7|1"));
    ASSERT_TRUE(doc.SetJourneyType(JourneyKeyOf(5), 1).ok());
    EXPECT_THAT(pointRows(), ElementsAre("1|1", "2|1", "3|0", "4|0", "5|1", "6|1", "7|1"));
    // Types run from 0 to 3, so 4 is refused although the key names a real journey.
    EXPECT_FALSE(doc.SetJourneyType(JourneyKeyOf(5), 4).ok());
}

TEST_F(JourneyEditTest, KeysThatNameNoJourneyChangeNothing) {
    CLodrunDoc& doc = rebuilt();
    // Plain point numbers are not keys, point 2 lies inside journey A without starting it, and
    // point 7 starts a journey of the other device. An unknown key counts as success, so only the
    // row count shows that nothing happened.
    for (DWORD key : {0u, 1u, 4u, JourneyKeyOf(2), JourneyKeyOf(7)}) {
        EXPECT_TRUE(doc.DeleteJourney(key).ok());
        EXPECT_TRUE(doc.SetJourneyType(key, 0).ok());
    }
    EXPECT_EQ(pointRows().size(), 7u);
}

TEST_F(JourneyEditTest, AFileReplacedUnderTheProgramIsFollowed) {
    CLodrunDoc& doc = rebuilt();
    ASSERT_EQ(doc.m_journeys.size(), 3u);
    // The sync program compacts into a new file and renames it over the old one.
    const std::string compacted = m_path + "NEW_DB.mdb";
    execute("VACUUM INTO '" + compacted + "'");
    // A connection opened earlier still refers to the old file after the rename, because the path
    // now leads to a different one.
    std::rename(compacted.c_str(), m_path.c_str());
    // This makes the two files differ: a document still reading the old one would find three
    // journeys instead of two.
    execute("DELETE FROM Points WHERE ID_Point IN (5, 6)");

    EXPECT_EQ(rebuilt().m_journeys.size(), 2u);
    // The delete must reach the new file too; otherwise points 3 and 4 would still be listed
    // below.
    ASSERT_TRUE(doc.DeleteJourney(JourneyKeyOf(3)).ok());
    EXPECT_THAT(pointRows(), ElementsAre("1|1", "2|1", "7|1"));
    EXPECT_TRUE(m_errors.empty());
}

// The sync program compacts the file again and again while the user edits:
// an edit that waited out a compaction lands in the file that replaced it.
TEST_F(JourneyEditTest, EditsRacingCompactionsAreNeitherRefusedNorLost) {
    using namespace std::chrono_literals;
    constexpr int kCompactionsMet = 5;
    constexpr DWORD kPoints = 3000;
    constexpr DWORD kFirstEdited = 8; // after the fixture's points
    // Every added point is a start and so a journey of its own, which lets each edit write to a
    // row that no other edit touches.
    addPoints(addDevice("C00100003"),
              std::vector<Point>(kPoints, Point{"2024-10-28 09:00:00", 52.0, 0.0, 1}));
    std::atomic<bool> editing = true;
    std::atomic<int> compactions = 0;
    std::thread compactor([&] {
        while (editing) {
            const auto compacted =
                platform::localdb::compactDatabase(m_path, platform::localdb::kDefaultBusyWait);
            EXPECT_TRUE(compacted.ok()) << compacted.text;
            ++compactions;
            // Apart by more than a waiting write's longest nap, as downloads are.
            std::this_thread::sleep_for(200ms);
        }
    });
    std::vector<std::string> refused;
    DWORD edits = 0;
    // Five compactions are separated by four naps of 200 ms and each edit naps for 1 ms, so the
    // points normally outlast them. Should they run out first, the loop still ends and the count
    // check below fails.
    for (; edits < kPoints && compactions < kCompactionsMet; ++edits) {
        JourneyRecord journey;
        journey.startPointId = journey.endPointId = kFirstEdited + edits;
        journey.startAddress = journey.endAddress = "address " + std::to_string(edits);
        journey.note = "note " + std::to_string(edits);
        // The callback writes through the database it is handed rather than a connection taken
        // beforehand, which might belong to a file already replaced.
        const auto written = m_database.WriteToCurrentFile(
            [&journey](const platform::localdb::LocalDatabase& db) { return WriteJourneyEdit(db, journey); });
        // Refusals are collected instead of asserted here: leaving the test before join would
        // destroy a running std::thread, which ends the whole program.
        if (!written.ok())
            refused.push_back(written.text);
        std::this_thread::sleep_for(1ms);
    }
    editing = false;
    compactor.join();
    EXPECT_THAT(refused, testing::IsEmpty());
    EXPECT_GE(compactions, kCompactionsMet) << "the edits met compactions";
    // Point 8 received edit 0, so the number less 8 gives back the text each row should hold. An
    // edit that was lost or landed in another row makes the count fall short.
    EXPECT_EQ(pointRows("Address = 'address ' || (ID_Point - 8) AND Note = 'note ' || (ID_Point - 8)").size(),
              edits);
}

TEST_F(JourneyEditTest, TheRebuildQueryNeverSorts) {
    const std::optional<std::string> from = "2024-01-01 00:00:00";
    // The clauses cover several types, a single type, both date bounds, and a to bound widened by
    // a span of point numbers, since each shape could lead SQLite to another plan.
    for (const FilterClause& clause :
         {FilterClause{"(Points.JourneyType in (1,2,3,0)) ", {}, {}, {}},
          FilterClause{"(Points.JourneyType in (1)) ", {}, {}, {}},
          FilterClause{
              "(Points.JourneyType in (1))  AND (Points.DateTime >= :from) AND (Points.DateTime <= :to)",
              from,
              from,
              {}},
          FilterClause{
              "(Points.JourneyType in (1))  AND ((Points.DateTime <= :to) OR (Points.ID_Point BETWEEN "
              ":toFirst AND :toLast))",
              {},
              from,
              PointSpan{1, 2}}}) {
        platform::localdb::PreparedStatement plan;
        // The statement only describes the plan, so its named parameters can stay unbound.
        ASSERT_TRUE(m_database.Connection()
                        .prepare(("EXPLAIN QUERY PLAN " + FilteredPointsSql(clause)).c_str(), "plan", plan)
                        .ok());
        std::string steps;
        while (sqlite3_step(plan.get()) == SQLITE_ROW)
            steps += std::string(reinterpret_cast<const char*>(sqlite3_column_text(plan.get(), 3))) + "\n";
        // SQLite names a temporary B-tree in the plan when it has to sort rows itself. Its absence
        // means that the rows already come out of the indexes in the order asked for.
        EXPECT_THAT(steps, testing::Not(testing::HasSubstr("TEMP B-TREE"))) << steps;
        EXPECT_THAT(steps, testing::HasSubstr("Devices_BySerialNumber")) << steps;
    }
}

TEST_F(JourneyEditTest, DestroyingTheDocumentKeepsItsSelection) {
    {
        // The inner block makes the destructor run before the check, since that is where the
        // selection is written to the settings.
        CLodrunDoc doc(*this);
        doc.m_selectedItem = JourneyKeyOf(3);
    }
    EXPECT_EQ(m_settings.LSI, JourneyKeyOf(3));
}

} // namespace
