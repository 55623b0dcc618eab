#pragma once
// The to-date bound of the filter: the points up to its time, and the
// journey in progress at it whole. Which journey that is comes from the
// points' texts, as the filter compares them, so that a journey whose clock
// goes back in the autumn is found as well as any other.

#include "platform/WinTypes.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

struct PointSpan {
    DWORD first = 0;
    DWORD last = 0;
};

struct ToBound {
    std::time_t time = 0;
    // From the first point of the first journey in progress to the last
    // point of the last one; nothing when the bound falls in none.
    std::optional<PointSpan> journeys;
};

// Fed the points from the from-bound on in recorded order: a journey is in
// progress at the bound when its first point is at or before the bound and
// some point of it after.
class JourneysAtBound {
public:
    explicit JourneysAtBound(std::string boundText) : m_boundText(std::move(boundText)) {}

    void Add(std::string_view dateTime, bool startOfJourney, DWORD pointId);
    [[nodiscard]] std::optional<PointSpan> Finish();

private:
    void End();

    std::string m_boundText;
    bool m_inJourney = false;
    bool m_startsInBound = false;
    bool m_runsPastBound = false;
    PointSpan m_current;
    std::optional<PointSpan> m_inProgress;
};
