#pragma once
// The SQL condition that selects the points under the journey filter. The
// type list comes from the settings' flags alone; the two date bounds are
// parameters ":from" and ":to", bound as the database's date text, and the
// journeys in progress at the to-bound ":toFirst" and ":toLast".

#include "LODRUN/document/JourneySettings.h"
#include "LODRUN/document/ToBound.h"

#include <optional>
#include <string>

struct FilterClause {
    std::string sql;
    std::optional<std::string> from; // text for ":from"
    std::optional<std::string> to;   // text for ":to"
    std::optional<PointSpan> toJourneys;
};

// The type list of the flags in the order 1, 2, 3, 0; "Points.JourneyType = 256"
// (no point) when no flag is set.
[[nodiscard]] std::string TypeCondition(const JourneySettings& settings);
// The clause with the to-bound given. A bound whose time has no calendar
// date is left out.
[[nodiscard]] FilterClause MakeFilterClause(const JourneySettings& settings, const ToBound& toBound);
