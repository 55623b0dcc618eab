/*
 * Finds the journeys lacking an address, looks up both ends of each and stores the results, in
 * three separate steps. The record vector carries the data from one step to the next, so the slow
 * look-up runs outside the write transaction. Each step stops at its first error and returns it;
 * the look-up and the storing also report their progress.
 */
#include "LODRUN/document/JourneyAddresses.h"

#include "LODRUN/document/AddressProbeOrder.h"
#include "LODRUN/document/JourneyCutter.h"
#include "LODRUN/document/PointQueries.h"
#include "platform/strings/Utf8Text.h"

using namespace platform::localdb;

namespace {

// Steps of equal size from 0 to 100; none at all for no steps.
class Progress {
public:
    // Reports 0 at once. Three journeys with two ends each make six steps of about 16.7 percent.
    Progress(const ProgressSink& sink, std::size_t steps)
        : m_sink(sink), m_step(steps ? 100.0f / static_cast<float>(steps) : 0.0f) {
        Report();
    }
    void Advance() {
        m_done += m_step;
        Report();
    }

private:
    void Report() const {
        if (m_sink)
            m_sink(static_cast<int>(m_done));
    }

    // Held by reference, so the sink must outlive this object; here it is a parameter of the
    // function that creates it.
    const ProgressSink& m_sink;
    float m_step;
    float m_done = 0;
};

// A look-up that succeeds without a result yields "?". Once stored, that text is not empty, so
// LoadIncompleteJourneys no longer counts this end as lacking an address.
DbStatus ResolveEnd(AddressProbe& probe, float latitude, float longitude, std::string& address) {
    DbStatus resolved = ResolveAddress(probe, latitude, longitude, address);
    if (resolved.ok() && address.empty())
        address = std::string(kNoAddressFound); // GCC 12 misreads a plain assignment (-Wrestrict)
    return resolved;
}

DbStatus SetAddress(const LocalDatabase& db, sqlite3_stmt* statement, const std::string& address,
                    DWORD pointId) {
    // Nothing to store counts as success and leaves the stored address as it is.
    if (address.empty())
        return {};
    StatementRun run(statement);
    run.bind(1, platform::utf8Prefix(address, kMostAddressCharacters)).bind(2, std::int64_t{pointId});
    return db.status(run.step(), "storing an address");
}

} // namespace

DbStatus LoadIncompleteJourneys(const LocalDatabase& db, const std::string& serial,
                                std::vector<JourneyRecord>& journeys) {
    journeys.clear();
    // The mileages are not read here, so the odometer may start at 0.
    JourneyCutter cutter(0);
    // The condition "1" holds for every row. Leaving points out would shift the ends of the
    // journeys that are cut from them.
    const FilterClause everyPoint{"1", std::nullopt, std::nullopt, std::nullopt};
    if (DbStatus read =
            ReadFilteredPoints(db, serial, everyPoint, [&](const PointRow& row) { cutter.Add(row); });
        !read.ok())
        return read;
    // Finish returns a vector of its own, so its records can be moved out.
    for (JourneyRecord& journey : cutter.Finish())
        if (journey.startAddress.empty() || journey.endAddress.empty())
            journeys.push_back(std::move(journey));
    return {};
}

DbStatus ResolveJourneyAddresses(std::vector<JourneyRecord>& journeys, AddressProbe& probe,
                                 const ProgressSink& progress) {
    Progress shown(progress, 2 * journeys.size());
    for (JourneyRecord& journey : journeys) {
        if (DbStatus start =
                ResolveEnd(probe, journey.startLatitude, journey.startLongitude, journey.startAddress);
            !start.ok())
            return start;
        shown.Advance();
        if (DbStatus end = ResolveEnd(probe, journey.endLatitude, journey.endLongitude, journey.endAddress);
            !end.ok())
            return end;
        shown.Advance();
    }
    return {};
}

DbStatus WriteAddresses(const LocalDatabase& db, const std::vector<JourneyRecord>& journeys,
                        const ProgressSink& progress) {
    // One prepared statement serves both ends of all journeys.
    PreparedStatement statement;
    if (DbStatus prepared = db.prepare(kSetPointAddress, "storing an address", statement); !prepared.ok())
        return prepared;
    WriteTransaction transaction(db);
    if (DbStatus begun = transaction.begin(); !begun.ok())
        return begun;
    Progress shown(progress, journeys.size());
    for (const JourneyRecord& journey : journeys) {
        if (DbStatus start = SetAddress(db, statement.get(), journey.startAddress, journey.startPointId);
            !start.ok())
            return start;
        // Written after the start address, so a journey of one point keeps the end address when
        // both are set.
        if (DbStatus end = SetAddress(db, statement.get(), journey.endAddress, journey.endPointId); !end.ok())
            return end;
        shown.Advance();
    }
    return transaction.commit();
}
