/*
 * Holds the journeys of one device as lists and maps built from database points. OnNewDocument
 * empties the journey data, follows a replaced database file and rebuilds in one pass under the
 * filter. LoadPoints separately fills the points of one span. Deleting or retyping a journey only
 * writes to the database, so the lists stay as they were until OnNewDocument runs again.
 */
#include "LODRUN/document/CLodrunDoc.h"

#include "LODRUN/document/GreatCircleDistance.h"
#include "LODRUN/document/LocalTimes.h"
#include "LODRUN/document/PointQueries.h"
#include "common/Utility.h"
#include "platform/localdb/LocalDateTime.h"

#include <algorithm>
#include <set>

using platform::localdb::DbStatus;
using platform::localdb::formatLocalDateTime;

namespace {

constexpr int kDatabaseTypes = 4;

} // namespace

CLodrunDoc::~CLodrunDoc() {
    // Written through the context's reference, so the context must outlive the document.
    m_program.Settings().LSI = m_selectedItem;
}

BOOL CLodrunDoc::OnNewDocument() {
    // Cleared before the database is touched, so a refusal leaves no journeys of an earlier load.
    // The loaded points are not cleared here; LoadPoints does that.
    m_typeNames.clear();
    m_journeys.clear();
    m_journeyMap.clear();
    SetTitle(m_program.Serial());
    if (FollowDatabase())
        Rebuild();
    return TRUE;
}

bool CLodrunDoc::FollowDatabase() {
    DbStatus followed = m_program.Database().FollowReplacedFile();
    if (!followed.ok())
        m_program.ReportDatabaseError(followed);
    return followed.ok();
}

// One pass over the points: the types present and the journeys.
void CLodrunDoc::Rebuild() {
    const FilterClause filter = BuildFilterClause();
    LogMessage(FilteredPointsSql(filter), TRACE_DEBUG2);
    std::set<std::int64_t> types;
    JourneyCutter cutter(m_program.Settings().OdoOffset);
    const DbStatus read = ReadFilteredPoints(m_program.Database().Connection(), m_program.Serial(), filter,
                                             [&](const PointRow& row) {
                                                 // Only the low 16 bits name the type: 0x10002 counts
                                                 // as type 2. The set keeps each type once and in
                                                 // ascending order, which becomes the order of
                                                 // m_typeNames.
                                                 types.insert(row.journeyType & 0xFFFF);
                                                 cutter.Add(row);
                                             });
    // Types and journeys are collected in locals first, so a read that fails midway adds nothing
    // to the members.
    if (!read.ok()) {
        m_program.ReportDatabaseError(read);
        return;
    }
    for (const std::int64_t type : types)
        m_typeNames.push_back(m_program.Translation(kFirstTypeNameId + static_cast<DWORD>(type)));
    m_journeys = cutter.Finish();
    // The map holds copies. A change made through the pointer from FindJourney does not reach it,
    // nor GetJourneyStart, which reads the map.
    for (const JourneyRecord& journey : m_journeys)
        m_journeyMap[JourneyKeyOf(journey.startPointId)] = journey;
}

FilterClause CLodrunDoc::BuildFilterClause() {
    // Only an active to-bound is extended. Without an active from-bound the search for the journey
    // in progress starts at EarliestSearchTime.
    const JourneySettings& settings = m_program.Settings();
    const ToBound to = settings.T
                           ? ExtendToJourneyEnd(settings.F ? settings.TF : EarliestSearchTime(), settings.TT)
                           : ToBound{settings.TT, std::nullopt};
    return MakeFilterClause(settings, to);
}

ToBound CLodrunDoc::ExtendToJourneyEnd(std::time_t from, std::time_t to) {
    ToBound bound{to, std::nullopt};
    const std::optional<std::string> fromText = formatLocalDateTime(from);
    const std::optional<std::string> toText = formatLocalDateTime(to);
    // A time that cannot be written as text cannot be searched for, so the plain to-time is used.
    if (!fromText || !toText)
        return bound;
    JourneysAtBound journeys(*toText);
    const DbStatus read = ReadPointsFrom(
        m_program.Database().Connection(), m_program.Serial(), *fromText,
        [&](const PointRow& row) { journeys.Add(row.dateTime, row.startOfJourney, row.pointId); });
    if (!read.ok()) {
        m_program.ReportDatabaseError(read);
        return bound;
    }
    bound.journeys = journeys.Finish();
    return bound;
}

// Replaces the loaded points. Distance, speed and running total are derived from consecutive rows,
// so they depend on the order in which the rows arrive. If the read fails partway, the points
// already added remain beside the returned error.
DbStatus CLodrunDoc::LoadPoints(DWORD firstPointId, DWORD lastPointId) {
    m_points.clear();
    m_pointMap.clear();
    bool first = true;
    PointRecord previous;
    const auto addPoint = [&](const PointRow& row) {
        PointRecord point;
        point.time = LocalTimeOf(row.dateTime);
        point.latitude = row.latitude;
        point.longitude = row.longitude;
        point.pointId = row.pointId;
        // The first point has no predecessor, so its distance and speed keep the record's initial
        // values.
        if (!first) {
            point.distance =
                GreatCircleDistance(previous.latitude, previous.longitude, point.latitude, point.longitude);
            const std::time_t seconds = point.time - previous.time;
            // Two points with the same time, or a clock that was set back, give speed 0 instead of
            // a division by zero or a negative speed. 150 metres in 10 seconds gives 15.
            point.speed = seconds > 0 ? point.distance / static_cast<float>(seconds) : 0;
        }
        point.cumulativeDistance = previous.cumulativeDistance + point.distance;
        first = false;
        previous = point;
        m_points.push_back(point);
        m_pointMap[point.pointId] = point;
    };
    return ReadPointRange(m_program.Database().Connection(), m_program.Serial(), firstPointId, lastPointId,
                          addPoint);
}

std::time_t CLodrunDoc::GetJourneyStart(DWORD key) const {
    const auto found = m_journeyMap.find(key);
    return IsJourneyKey(key) && found != m_journeyMap.end() ? found->second.startTime : 0;
}

// The pointer leads into m_journeys and is invalid once a rebuild replaces that list.
JourneyRecord* CLodrunDoc::FindJourney(DWORD key) {
    if (!IsJourneyKey(key))
        return nullptr;
    const auto found =
        std::find_if(m_journeys.begin(), m_journeys.end(), [key](const JourneyRecord& journey) {
            return JourneyKeyOf(journey.startPointId) == key;
        });
    return found == m_journeys.end() ? nullptr : &*found;
}

// Shared path of the journey changes: finds the journey, then the device's row, and passes the
// first and last point ids to the given change. An unknown key returns a default status without
// opening a write.
template <class Change> DbStatus CLodrunDoc::ChangeJourney(DWORD key, Change change) {
    const JourneyRecord* journey = FindJourney(key);
    if (!journey)
        return {};
    return m_program.Database().WriteToCurrentFile([&](const platform::localdb::LocalDatabase& db) {
        std::optional<std::int64_t> device;
        // A missing device row returns the lookup's own successful status, so the caller sees no
        // error although nothing was changed.
        if (DbStatus found = FindDeviceId(db, m_program.Serial(), device); !found.ok() || !device)
            return found;
        return change(db, *device, journey->startPointId, journey->endPointId);
    });
}

DbStatus CLodrunDoc::DeleteJourney(DWORD key) {
    return ChangeJourney(key, DeletePointRange);
}

DbStatus CLodrunDoc::SetJourneyType(DWORD key, DWORD databaseType) {
    // Checked before the key, so a type of 4 or more is an error even for a key without a journey.
    if (databaseType >= kDatabaseTypes)
        return {platform::ERROR_INVALID_PARAMETER, "no such journey type"};
    return ChangeJourney(key, [databaseType](const auto& db, std::int64_t device, DWORD first, DWORD last) {
        return SetPointRangeType(db, device, first, last, databaseType);
    });
}
