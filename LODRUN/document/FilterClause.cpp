/*
 * Builds the condition from the type list, then the from-bound, then the to-bound, joined by AND.
 * The optional values returned with the SQL tell which parameters occur in it and need binding.
 */
#include "LODRUN/document/FilterClause.h"

#include "platform/localdb/LocalDateTime.h"

namespace {

struct TypeFlag {
    DWORD JourneySettings::*flag;
    const char* databaseType;
};
// The row order is the list order: with B and U set the condition reads "(Points.JourneyType in
// (1,0)) ".
constexpr TypeFlag kTypeFlags[] = {{&JourneySettings::B, "1"},
                                   {&JourneySettings::P, "2"},
                                   {&JourneySettings::C, "3"},
                                   {&JourneySettings::U, "0"}};

} // namespace

std::string TypeCondition(const JourneySettings& settings) {
    std::string list;
    for (const TypeFlag& type : kTypeFlags)
        if (settings.*type.flag)
            list += (list.empty() ? "" : ",") + std::string(type.databaseType);
    return list.empty() ? "(Points.JourneyType = 256) " : "(Points.JourneyType in (" + list + ")) ";
}

FilterClause MakeFilterClause(const JourneySettings& settings, const ToBound& toBound) {
    using platform::localdb::formatLocalDateTime;
    FilterClause clause{TypeCondition(settings), std::nullopt, std::nullopt, std::nullopt};
    // The text is assigned inside the test, so the parameter enters the SQL only together with its
    // value.
    if (settings.F && (clause.from = formatLocalDateTime(settings.TF)))
        clause.sql += " AND (Points.DateTime >= :from)";
    if (!settings.T || !(clause.to = formatLocalDateTime(toBound.time)))
        return clause;
    clause.toJourneys = toBound.journeys;
    // The outer brackets keep the OR from bypassing the type and from conditions.
    clause.sql += clause.toJourneys
                      ? " AND ((Points.DateTime <= :to) OR (Points.ID_Point BETWEEN :toFirst AND :toLast))"
                      : " AND (Points.DateTime <= :to)";
    return clause;
}
