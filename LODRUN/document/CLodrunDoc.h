#pragma once
// The journey document: the journeys of the device shown, under the filter,
// cut from the points of "Data.mdb", and on request the points of one span.
// Every change is one statement on the database followed by a rebuild.

#include "LODRUN/document/FilterClause.h"
#include "LODRUN/document/JourneyContext.h"
#include "LODRUN/document/JourneyRecords.h"
#include "platform/mfc/CDocument.h"

#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class CLodrunDoc : public CDocument {
public:
    explicit CLodrunDoc(JourneyContext& program) : m_program(program) {}
    // Keeps the selection for the next start.
    ~CLodrunDoc() override;
    CLodrunDoc(const CLodrunDoc&) = delete;
    CLodrunDoc& operator=(const CLodrunDoc&) = delete;

    // TRUE also when the database refused: the document is then empty.
    BOOL OnNewDocument() override;

    // The condition of the filter, the journey in progress at the to-bound
    // admitted whole.
    [[nodiscard]] FilterClause BuildFilterClause();
    // The to-time with the journey in progress at it, among the points from
    // the from-time on; the time alone when the points cannot be read.
    [[nodiscard]] ToBound ExtendToJourneyEnd(std::time_t from, std::time_t to);
    // The device's points from one point to another, both included: a
    // journey's own, whatever its clock did.
    [[nodiscard]] platform::localdb::DbStatus LoadPoints(DWORD firstPointId, DWORD lastPointId);

    [[nodiscard]] std::time_t GetJourneyStart(DWORD key) const;
    // The journey of a key in m_journeys; null for a type node or a key no journey has.
    [[nodiscard]] JourneyRecord* FindJourney(DWORD key);

    // Exactly the journey's points, from its first to its last; nothing
    // when the key names no journey or the device has no row.
    [[nodiscard]] platform::localdb::DbStatus DeleteJourney(DWORD key);
    // Database type 0 to 3.
    [[nodiscard]] platform::localdb::DbStatus SetJourneyType(DWORD key, DWORD databaseType);

    std::vector<std::string> m_typeNames;
    std::vector<JourneyRecord> m_journeys;
    std::vector<PointRecord> m_points;
    std::unordered_map<JourneyKey, JourneyRecord> m_journeyMap;
    std::unordered_map<DWORD, PointRecord> m_pointMap;
    DWORD m_selectedItem = 0;
    std::time_t m_selectedStart = 0;
    DWORD m_contextItem = 0;

private:
    [[nodiscard]] bool FollowDatabase();
    void Rebuild();
    template <class Change> platform::localdb::DbStatus ChangeJourney(DWORD key, Change change);

    JourneyContext& m_program;
};
