/*
 * Pins down the order in which positions around a point are asked for an address, and how the
 * answers reach the journeys. RecordingProbe plays the map: tests script hits and a failure by
 * probe number, then compare what was asked with AddressProbeOrder. The fixture tests take
 * journeys from a database through LoadIncompleteJourneys, ResolveJourneyAddresses and
 * WriteAddresses, in that order, and read the stored points back.
 */
#include "LODRUN/document/AddressProbeOrder.h"
#include "LODRUN/document/JourneyAddresses.h"
#include "LODRUN/document/SqliteAddressProbe.h"
#include "platform/strings/Utf8Text.h"
#include "tests/LODRUN/document/JourneyFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace journey_testing;

namespace {

// Answers the probes it is given and keeps every position asked.
class RecordingProbe : public AddressProbe {
public:
    platform::localdb::DbStatus AddressAt(float latitude, float longitude,
                                          std::optional<std::string>& address) override {
        // Recording comes first, so asked.size() is this probe's number counted from 1, and a
        // failing probe is counted too.
        asked.push_back({latitude, longitude});
        // The default failAt of 0 never matches, because the size is at least 1 here.
        if (asked.size() == failAt)
            return {platform::ERROR_GEN_FAILURE, "the map failed"};
        // A probe without an entry leaves address untouched and still reports success, which is
        // how a miss looks to the caller.
        if (const auto answer = answers.find(asked.size()); answer != answers.end())
            address = answer->second;
        return {};
    }

    std::map<std::size_t, std::string> answers; // by the probe's number, from 1
    std::size_t failAt = 0;
    std::vector<ProbePosition> asked;
};

// A position in whole steps of 0.0001 degree from a centre, latitude first.
std::pair<long, long> StepsFrom(const ProbePosition& centre, const ProbePosition& position) {
    // Rounding absorbs float error: near 51.5 neighbouring floats are about 0.000004 apart, so one
    // step of 0.0001 can come out a few hundredths off a whole number.
    return {std::lround((position.latitude - centre.latitude) / 0.0001f),
            std::lround((position.longitude - centre.longitude) / 0.0001f)};
}

TEST(AddressProbeOrderTest, ExactThenRoundedThenFiveSquareRings) {
    const std::vector<ProbePosition> order = AddressProbeOrder(51.50004f, -0.12006f);
    // With five rings this is 2 + 12 + 20 + 28 + 36 + 44 = 142 probes.
    ASSERT_EQ(order.size(), kMostProbes);
    EXPECT_EQ(order[0], (ProbePosition{51.50004f, -0.12006f}));
    EXPECT_EQ(order[1], (ProbePosition{51.5f, -0.1201f}));
    // The walk runs one step past two corners, to (1, -2) and (-2, -1), and asks (1, -1) and (-1,
    // -1) twice. That makes 12 probes where the square's edge has 8 cells; the repeats are part of
    // the expected order.
    const std::vector<std::pair<long, long>> ringOne = {{1, 1},   {1, 0},  {1, -1},  {1, -2},
                                                        {1, -1},  {0, -1}, {-1, -1}, {-2, -1},
                                                        {-1, -1}, {-1, 0}, {-1, 1},  {0, 1}};
    for (std::size_t i = 0; i < ringOne.size(); ++i)
        EXPECT_EQ(StepsFrom(order[1], order[2 + i]), ringOne[i]) << i;
    // Two leading probes and the 12 of ring one put the start of ring two at index 14.
    EXPECT_EQ(StepsFrom(order[1], order[14]), (std::pair<long, long>{2, 2}));
    // Ring k ends 8k + 4 probes after its start, at (k - 1, k).
    std::size_t end = 2;
    for (long k = 1; k <= kProbeRings; ++k) {
        end += 8 * k + 4;
        EXPECT_EQ(StepsFrom(order[1], order[end - 1]), (std::pair<long, long>{k - 1, k})) << k;
    }
}

TEST(ResolveAddressTest, TheWholeSequenceIsAskedWhenNothingHits) {
    RecordingProbe probe;
    // The old text shows that a search without a hit clears the address instead of leaving it.
    std::string address = "old";
    ASSERT_TRUE(ResolveAddress(probe, 48.1f, 11.5f, address).ok());
    EXPECT_EQ(address, "");
    EXPECT_EQ(probe.asked, AddressProbeOrder(48.1f, 11.5f));
}

TEST(ResolveAddressTest, TheFirstHitWinsAndEndsTheSearch) {
    RecordingProbe probe;
    // The entry for probe 4 would replace the result if the search ran on after the hit.
    probe.answers = {{3, "1 High Street"}, {4, "2 High Street"}};
    std::string address;
    ASSERT_TRUE(ResolveAddress(probe, 48.1f, 11.5f, address).ok());
    EXPECT_EQ(address, "1 High Street");
    EXPECT_EQ(probe.asked.size(), 3u);
}

TEST(ResolveAddressTest, AFailingProbeStopsTheSearch) {
    RecordingProbe probe;
    probe.failAt = 2;
    std::string address;
    EXPECT_FALSE(ResolveAddress(probe, 48.1f, 11.5f, address).ok());
    EXPECT_EQ(probe.asked.size(), 2u);
}

class JourneyAddressesTest : public JourneyFixture {
protected:
    // Three journeys: both addresses typed, only the start typed, none.
    void SetUp() override {
        addPoints(addDevice(m_serial), {{"2024-05-01 07:00:00", 50.0, 1.0, 0},
                                        {"2024-05-01 08:00:00", 51.0, 0.1, 1},
                                        {"2024-05-01 08:30:00", 51.1, 0.2, 0},
                                        {"2024-05-01 09:00:00", 52.0, 0.3, 1},
                                        {"2024-05-01 09:30:00", 52.1, 0.4, 0},
                                        {"2024-05-01 10:00:00", 53.0, 0.5, 1}});
        // Points 4 and 5 form the journey with only its start typed, and point 6 is a journey of
        // its own with no address. Point 1 comes before the first start and belongs to none.
        execute("UPDATE Points SET Address = 'typed' WHERE ID_Point IN (2, 3, 4)");
    }
    std::vector<JourneyRecord> incomplete() {
        std::vector<JourneyRecord> journeys;
        EXPECT_TRUE(LoadIncompleteJourneys(m_database.Connection(), m_serial, journeys).ok());
        return journeys;
    }
    std::string storedAddress(DWORD pointId) const {
        platform::localdb::PreparedStatement statement;
        EXPECT_TRUE(m_database.Connection()
                        .prepare("SELECT Address FROM Points WHERE ID_Point = ?1", "test", statement)
                        .ok());
        platform::localdb::StatementRun run(statement.get());
        run.bind(1, std::int64_t{pointId});
        return run.step() == SQLITE_ROW ? run.text(0) : "(no row)";
    }
};

TEST_F(JourneyAddressesTest, OnlyJourneysWithAnEmptyEndAreAskedAndBothTheirEndsAreReplaced) {
    std::vector<JourneyRecord> journeys = incomplete();
    ASSERT_EQ(journeys.size(), 2u);
    EXPECT_EQ(journeys[0].startPointId, 4u);
    EXPECT_EQ(journeys[0].endPointId, 5u);
    EXPECT_EQ(journeys[1].startPointId, 6u);
    EXPECT_EQ(journeys[1].endPointId, 6u);

    RecordingProbe probe;
    probe.answers = {{1, "Station Road"}};
    std::vector<int> progress;
    ASSERT_TRUE(
        ResolveJourneyAddresses(journeys, probe, [&](int percent) { progress.push_back(percent); }).ok());
    // The first end hits on its first probe; the other three ends each run through all 142
    // positions, giving 427.
    EXPECT_EQ(probe.asked.size(), 1 + 3 * kMostProbes);
    EXPECT_EQ(probe.asked.front(), (ProbePosition{52.0f, 0.3f}));
    // This start held a typed address, so one empty end is enough to have both looked up again.
    EXPECT_EQ(journeys[0].startAddress, "Station Road");
    // An end without a hit gets a question mark rather than an empty text, so the journey no
    // longer counts as incomplete once written.
    EXPECT_EQ(journeys[0].endAddress, "?");
    EXPECT_EQ(journeys[1].startAddress, "?");
    EXPECT_EQ(journeys[1].endAddress, "?");
    // One report before any work, then one for each of the four ends. WriteAddresses below reports
    // per journey instead, hence its steps of 50.
    EXPECT_EQ(progress, (std::vector<int>{0, 25, 50, 75, 100}));

    std::vector<int> written;
    ASSERT_TRUE(WriteAddresses(m_database.Connection(), journeys, [&](int percent) {
                    written.push_back(percent);
                }).ok());
    EXPECT_EQ(written, (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(incomplete().size(), 0u);
    // Point 3 ends the journey that had both addresses, which was never loaded as incomplete.
    EXPECT_EQ(storedAddress(3), "typed");
    EXPECT_EQ(storedAddress(4), "Station Road");
}

TEST_F(JourneyAddressesTest, NoJourneyLackingAnAddressAsksAndWritesNothing) {
    execute("UPDATE Points SET Address = 'typed'");
    std::vector<JourneyRecord> journeys = incomplete();
    ASSERT_TRUE(journeys.empty());
    RecordingProbe probe;
    std::vector<int> progress;
    ASSERT_TRUE(
        ResolveJourneyAddresses(journeys, probe, [&](int percent) { progress.push_back(percent); }).ok());
    // An empty callback is accepted when progress is of no interest.
    ASSERT_TRUE(WriteAddresses(m_database.Connection(), journeys, {}).ok());
    EXPECT_TRUE(probe.asked.empty());
    EXPECT_EQ(progress, (std::vector<int>{0}));
}

TEST_F(JourneyAddressesTest, AStoredAddressIsCutAt255Characters) {
    std::vector<JourneyRecord> journeys = incomplete();
    std::string longAddress;
    for (int i = 0; i < 300; ++i)
        longAddress += "\xC3\xA9"; // é
    // Each é takes two bytes, so 255 characters are 510 bytes; a cut counted in bytes would fall
    // inside a character. Both ends are point 6, so they get the same text and the order of
    // writing cannot matter.
    journeys[1].startAddress = journeys[1].endAddress = longAddress;
    ASSERT_TRUE(WriteAddresses(m_database.Connection(), {journeys[1]}, {}).ok());
    const std::string stored = storedAddress(6);
    EXPECT_EQ(platform::utf8Length(stored), 255u);
    EXPECT_EQ(stored, std::string(platform::utf8Prefix(longAddress, 255)));
}

TEST_F(JourneyAddressesTest, AFailedLookUpLeavesTheJourneysAsTheyWere) {
    std::vector<JourneyRecord> journeys = incomplete();
    RecordingProbe probe;
    // Nothing hits, so the first end uses 142 probes and number 200 falls within the second end of
    // the first journey. The reload below shows that the stored rows still lack their addresses.
    probe.failAt = 200;
    EXPECT_FALSE(ResolveJourneyAddresses(journeys, probe, {}).ok());
    EXPECT_EQ(probe.asked.size(), 200u);
    EXPECT_EQ(incomplete().size(), 2u);
}

} // namespace
