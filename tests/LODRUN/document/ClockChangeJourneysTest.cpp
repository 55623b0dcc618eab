#include "LODRUN/document/LocalTimes.h"
#include "platform/localdb/LocalDateTime.h"
#include "tests/LODRUN/document/JourneyFixture.h"
#include "tests/support/LondonTime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace journey_testing;
using testing::ElementsAre;

namespace {

// London's clocks go back from 02:00 to 01:00 on 27 October 2024.
class ClockChangeJourneysTest : public JourneyFixture {
protected:
    ClockChangeJourneysTest() {
        addPoints(addDevice(m_serial),
                  {
                      {"2024-10-26 22:00:00", 51.00, 0.0, 1, 1}, // 1: the evening before
                      {"2024-10-26 22:10:00", 51.01, 0.0, 0, 1}, // 2
                      {"2024-10-27 01:30:00", 51.10, 0.0, 1, 2}, // 3: across the change
                      {"2024-10-27 01:45:00", 51.11, 0.0, 0, 2}, // 4
                      {"2024-10-27 01:58:00", 51.12, 0.0, 0, 2}, // 5: the last summer minute
                      {"2024-10-27 01:10:00", 51.13, 0.0, 0, 2}, // 6: the hour again
                      {"2024-10-27 01:35:00", 51.14, 0.0, 0, 2}, // 7
                      {"2024-10-27 01:55:00", 51.15, 0.0, 0, 2}, // 8
                      {"2024-10-27 09:00:00", 51.20, 0.0, 1, 1}, // 9: starts ...
                      {"2024-10-27 09:10:00", 51.21, 0.0, 0, 1}, // 10
                      {"2024-10-27 09:10:00", 51.22, 0.0, 1, 1}, // 11: ... where 9 ends
                      {"2024-10-27 09:20:00", 51.23, 0.0, 0, 1}, // 12
                      {"2024-10-27 09:20:00", 51.24, 0.0, 1, 1}, // 13: five in one second
                      {"2024-10-27 09:20:00", 51.25, 0.0, 0, 1}, // 14
                      {"2024-10-27 09:20:00", 51.26, 0.0, 0, 1}, // 15
                      {"2024-10-27 09:20:00", 51.27, 0.0, 0, 1}, // 16
                      {"2024-10-27 09:20:00", 51.28, 0.0, 0, 1}, // 17
                      {"2024-10-20 10:00:00", 51.30, 0.0, 1, 3}, // 18: recorded later,
                      {"2024-10-20 10:30:00", 51.40, 0.0, 0, 3}, // 19  dated earlier
                  });
        m_settings.OdoOffset = 1000;
    }

    [[nodiscard]] std::vector<DWORD> pointsOf(DWORD firstPointId) {
        CLodrunDoc& doc = *m_document;
        const JourneyRecord* journey = doc.FindJourney(JourneyKeyOf(firstPointId));
        EXPECT_NE(journey, nullptr) << firstPointId;
        if (!journey)
            return {};
        EXPECT_TRUE(doc.LoadPoints(journey->startPointId, journey->endPointId).ok());
        std::vector<DWORD> ids;
        for (const PointRecord& point : doc.m_points)
            ids.push_back(point.pointId);
        return ids;
    }
    [[nodiscard]] static const JourneyRecord& journeyFrom(const CLodrunDoc& doc, DWORD firstPointId) {
        for (const JourneyRecord& journey : doc.m_journeys)
            if (journey.startPointId == firstPointId)
                return journey;
        ADD_FAILURE() << "no journey from point " << firstPointId;
        static const JourneyRecord none;
        return none;
    }

    device_testing::LondonTime m_london;
};

TEST_F(ClockChangeJourneysTest, EachJourneyShowsExactlyItsOwnPoints) {
    ASSERT_EQ(rebuilt().m_journeys.size(), 6u);
    EXPECT_THAT(pointsOf(3), ElementsAre(3, 4, 5, 6, 7, 8));
    EXPECT_THAT(pointsOf(9), ElementsAre(9, 10));
    EXPECT_THAT(pointsOf(11), ElementsAre(11, 12));
    EXPECT_THAT(pointsOf(13), ElementsAre(13, 14, 15, 16, 17));
    EXPECT_THAT(pointsOf(18), ElementsAre(18, 19));
    // The distances of the points add up to the journey's own.
    const JourneyRecord& autumn = journeyFrom(*m_document, 3);
    (void)pointsOf(3);
    EXPECT_FLOAT_EQ(m_document->m_points.back().cumulativeDistance, autumn.distance);
    EXPECT_EQ(m_document->m_pointMap.size(), 6u);
}

TEST_F(ClockChangeJourneysTest, AToBoundInsideTheAutumnJourneyAdmitsItWholeAndLaterOdometersFollow) {
    const CLodrunDoc& unfiltered = rebuilt();
    const JourneyRecord whole = journeyFrom(unfiltered, 3);
    const JourneyRecord before = journeyFrom(unfiltered, 1);
    ASSERT_EQ(whole.endPointId, 8u);

    m_settings.T = 1;
    for (const char* bound : {"2024-10-27 01:40:00", "2024-10-27 01:52:00"}) {
        m_settings.TT = at(bound);
        const CLodrunDoc& doc = rebuilt();
        std::vector<DWORD> shown;
        for (const JourneyRecord& journey : doc.m_journeys)
            shown.push_back(journey.startPointId);
        // The evening before, the autumn journey whole and the one dated before the bound.
        EXPECT_THAT(shown, ElementsAre(1, 3, 18)) << bound;
        const JourneyRecord& autumn = journeyFrom(doc, 3);
        EXPECT_EQ(autumn.endPointId, 8u) << bound;
        EXPECT_FLOAT_EQ(autumn.distance, whole.distance) << bound;
        EXPECT_FLOAT_EQ(autumn.startMileage, before.endMileage) << bound;
        EXPECT_FLOAT_EQ(journeyFrom(doc, 18).startMileage, autumn.endMileage) << bound;
        EXPECT_EQ(autumn.endMileage, whole.endMileage) << bound;
    }

    // A bound before the journey's start leaves it out; one after its end changes nothing.
    m_settings.TT = at("2024-10-27 01:20:00");
    m_settings.F = 1;
    m_settings.TF = at("2024-10-27 00:00:00");
    EXPECT_TRUE(rebuilt().m_journeys.empty());
    m_settings.TT = at("2024-10-27 09:15:00");
    std::vector<DWORD> shown;
    for (const JourneyRecord& journey : rebuilt().m_journeys)
        shown.push_back(journey.startPointId);
    EXPECT_THAT(shown, ElementsAre(3, 9, 11));
    EXPECT_TRUE(m_errors.empty());
}

// Converting a time on either side of the change sets what mktime guesses
// for the next; the repeated hour must not follow it.
TEST_F(ClockChangeJourneysTest, TheRepeatedHourIsItsFirstReadingWhateverWasConvertedBefore) {
    const std::time_t summerMidnight = at("2024-10-27 00:00:00");
    const std::time_t first = summerMidnight + 100 * 60; // 01:40 before the clocks go back
    for (int isDst : {0, 1, 0}) {
        std::tm fields = *platform::localdb::parseLocalDateTime("2024-10-27 01:40:00");
        fields.tm_isdst = isDst;
        ASSERT_NE(std::mktime(&fields), -1);
        EXPECT_EQ(LocalTimeOf("2024-10-27 01:40:00"), first) << isDst;
        EXPECT_EQ(JoinDateAndTime(summerMidnight, 1, 40, 0), first) << isDst;
    }
    // The hour after it, and the hour that spring skips, as before.
    EXPECT_EQ(LocalTimeOf("2024-10-27 02:00:00") - first, 20 * 60 + 3600);
    EXPECT_EQ(LocalTimeOf("2024-03-31 01:30:00") - LocalTimeOf("2024-03-31 00:30:00"), 3600);
    EXPECT_EQ(LocalTimeOf("2024-03-31 02:30:00") - LocalTimeOf("2024-03-31 00:30:00"), 3600);

    // So a journey's times come out the same on every rebuild.
    const JourneyRecord once = journeyFrom(rebuilt(), 3);
    (void)LocalTimeOf("2024-10-27 03:00:00");
    const JourneyRecord again = journeyFrom(rebuilt(), 3);
    EXPECT_EQ(once.startTime, again.startTime);
    EXPECT_EQ(once.endTime, again.endTime);
    EXPECT_EQ(once.startTime, summerMidnight + 90 * 60);
}

} // namespace
